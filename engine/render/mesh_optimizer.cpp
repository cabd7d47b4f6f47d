/*
 * Reorders a mesh in two passes, triangles first and vertices second, because the vertex order
 * follows from the finished triangle order. The arrays then go back through the setters, so the
 * mesh needs a whole upload afterwards.
 */
#include "engine/render/mesh_optimizer.h"

#include <meshoptimizer.h>

#include <vector>

#include "engine/render/mesh.h"

namespace eng {

namespace {

template <class T>
std::vector<T> remapped(const std::vector<T>& values, const std::vector<unsigned>& remap,
                        std::size_t count) {
    if (values.empty()) return {};
    std::vector<T> out(count);
    // ~0u marks a vertex that no triangle uses, which is dropped: remap {1, ~0u, 0} puts value 0
    // in place 1 and value 2 in place 0.
    for (std::size_t i = 0; i < remap.size(); ++i)
        if (remap[i] != ~0u) out[remap[i]] = values[i];
    return out;
}

}  // namespace

void MeshOptimizer::reorderForDrawing(Mesh& mesh) {
    // An empty problem() also means that each filled array has one value per vertex, which
    // remapped relies on.
    if (!mesh.problem().empty() || mesh.triangles().empty()) return;
    const std::size_t vertexCount = mesh.vertices().size();
    std::vector<unsigned> indices(mesh.triangles().begin(), mesh.triangles().end());
    meshopt_optimizeVertexCache(indices.data(), indices.data(), indices.size(), vertexCount);
    std::vector<unsigned> remap(vertexCount);
    const std::size_t used =
        meshopt_optimizeVertexFetchRemap(remap.data(), indices.data(), indices.size(), vertexCount);
    meshopt_remapIndexBuffer(indices.data(), indices.data(), indices.size(), remap.data());
    mesh.setVertices(remapped(mesh.vertices(), remap, used));
    mesh.setNormals(remapped(mesh.normals(), remap, used));
    mesh.setTangents(remapped(mesh.tangents(), remap, used));
    mesh.setColors(remapped(mesh.colors(), remap, used));
    mesh.setUv(remapped(mesh.uv(), remap, used));
    mesh.setTriangles(std::vector<int>(indices.begin(), indices.end()));
}

}  // namespace eng

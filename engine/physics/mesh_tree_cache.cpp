/*
 * Turns a mesh and a scale into flat lists of scaled corners and valid indices, then looks for a
 * tree built from exactly those numbers and builds one only when none is alive. The map holds weak
 * pointers, so the callers alone keep a tree alive.
 */
#include "engine/physics/mesh_tree_cache.h"

#include <functional>
#include <string_view>
#include <vector>

#include "engine/physics/bullet_convert.h"

namespace eng {

namespace {

template <class T>
std::size_t hashBytes(const std::vector<T>& values) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)));
}

std::size_t hashOf(const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
    const std::size_t a = hashBytes(vertices);
    // Shifting a into the sum makes the two hashes play different parts; a plain xor would give 0
    // whenever they are equal.
    return a ^ (hashBytes(indices) + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

}  // namespace

std::shared_ptr<MeshTree> MeshTreeCache::acquire(const TriangleMesh& mesh, btVector3 scale) {
    std::vector<btScalar> vertices;
    vertices.reserve(mesh.vertices.size() * 3);
    for (Vector3 v : mesh.vertices) {
        const btVector3 p = toBt(v) * scale;
        vertices.insert(vertices.end(), {p.x(), p.y(), p.z()});
    }
    std::vector<int> indices;
    indices.reserve(mesh.triangles.size());
    const int count = static_cast<int>(mesh.vertices.size());
    // One or two indices left over at the end are ignored: 7 indices give the triangles at 0 and
    // 3.
    for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        const int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        // Indices outside the vertex list would read out of bounds: such triangles are dropped.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices.insert(indices.end(), {a, b, c});
    }
    if (indices.empty()) return nullptr;

    const std::size_t key = hashOf(vertices, indices);
    auto [first, last] = trees_.equal_range(key);
    // Different meshes can share a hash, so holds() decides. The locked pointer keeps the tree
    // alive while it is compared and returned.
    for (auto it = first; it != last; ++it)
        if (auto tree = it->second.lock(); tree && tree->holds(vertices, indices)) return tree;
    // Building is the slow path: a good moment to forget the trees nobody uses any more.
    std::erase_if(trees_, [](const auto& entry) { return entry.second.expired(); });
    auto tree = std::make_shared<MeshTree>(std::move(vertices), std::move(indices));
    trees_.emplace(key, tree);
    ++built_;
    return tree;
}

int MeshTreeCache::treesInUse() const {
    int live = 0;
    // Expired entries stay in the map until the next build, so its size would count too many.
    for (const auto& entry : trees_) live += entry.second.expired() ? 0 : 1;
    return live;
}

}  // namespace eng

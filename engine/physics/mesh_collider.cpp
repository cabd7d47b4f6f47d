/*
 * Joins triangles given from code, triangles from the scene, boxes and wedges into one list of
 * corners and indices in local coordinates. The join runs on the first mesh() call and is kept in
 * built_, which later calls and geometry() hand out. A change of the sources has to clear built_:
 * setMesh() does so through meshChanged(), which also calls geometryChanged(), while reflect()
 * only clears it.
 */
#include "engine/physics/mesh_collider.h"

#include <array>

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(MeshCollider);

namespace {

/// Adds a closed solid with the given corners and faces, each corner moved into place.
void addSolid(TriangleMesh& out, const MeshPiece& piece, std::span<const Vector3> corners,
              std::span<const std::array<int, 3>> faces) {
    // Taken before the corners go in, so that the solid's own indices can be shifted past them:
    // with one box of 8 corners already in the mesh, face {0, 2, 1} of the next box becomes {8,
    // 10, 9}.
    const int base = static_cast<int>(out.vertices.size());
    // Scaling comes before rotation, so size runs along the piece's own axes. It is the full edge
    // length: size.x = 4 puts the corners 2 to either side of the centre.
    for (Vector3 c : corners)
        out.vertices.push_back(piece.center + piece.rotation * Vector3::Scale(c, piece.size));
    for (const auto& f : faces)
        out.triangles.insert(out.triangles.end(), {base + f[0], base + f[1], base + f[2]});
}

void addBox(TriangleMesh& out, const MeshPiece& piece) {
    static const std::array<Vector3, 8> corners{{{-0.5f, -0.5f, -0.5f},
                                                 {0.5f, -0.5f, -0.5f},
                                                 {0.5f, 0.5f, -0.5f},
                                                 {-0.5f, 0.5f, -0.5f},
                                                 {-0.5f, -0.5f, 0.5f},
                                                 {0.5f, -0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f},
                                                 {-0.5f, 0.5f, 0.5f}}};
    // Two triangles per side, wound so that the cross product of the first two edges points
    // outwards, as {0, 2, 1} gives -z. This holds while the sizes are positive.
    static const std::array<std::array<int, 3>, 12> faces{{{0, 2, 1},
                                                           {0, 3, 2},
                                                           {4, 5, 6},
                                                           {4, 6, 7},
                                                           {0, 1, 5},
                                                           {0, 5, 4},
                                                           {3, 7, 6},
                                                           {3, 6, 2},
                                                           {0, 4, 7},
                                                           {0, 7, 3},
                                                           {1, 2, 6},
                                                           {1, 6, 5}}};
    addSolid(out, piece, corners, faces);
}

void addWedge(TriangleMesh& out, const MeshPiece& piece) {
    // Shaped like the drawn wedge primitive: nothing at -z, rising to full height at +z.
    static const std::array<Vector3, 6> corners{{{-0.5f, -0.5f, -0.5f},
                                                 {0.5f, -0.5f, -0.5f},
                                                 {0.5f, -0.5f, 0.5f},
                                                 {-0.5f, -0.5f, 0.5f},
                                                 {-0.5f, 0.5f, 0.5f},
                                                 {0.5f, 0.5f, 0.5f}}};
    // Bottom, back (+z), slope and the two sides, each wound to face outwards.
    static const std::array<std::array<int, 3>, 8> faces{
        {{0, 1, 2}, {0, 2, 3}, {3, 2, 5}, {3, 5, 4}, {0, 4, 5}, {0, 5, 1}, {0, 3, 4}, {1, 5, 2}}};
    addSolid(out, piece, corners, faces);
}

}  // namespace

void MeshPiece::reflect(FieldVisitor& v) {
    TJ_FIELD(v, center);
    TJ_FIELD(v, size);
    TJ_FIELD(v, rotation);
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    codeVertices_ = std::move(vertices);
    codeTriangles_ = std::move(triangles);
    meshChanged();
}

void MeshCollider::meshChanged() {
    // Cleared before the notice goes out, so a mesh() call made in response builds from the new
    // lists.
    built_.reset();
    geometryChanged();
}

std::shared_ptr<const TriangleMesh> MeshCollider::mesh() const {
    if (built_) return built_;
    auto mesh = std::make_shared<TriangleMesh>();
    auto append = [&](const std::vector<Vector3>& vs, const std::vector<int>& ts) {
        // With 3 code vertices, a stray code index of 3 would land on the first scene vertex once
        // the lists are joined. It is stored as -1 instead, and MeshTreeCache::acquire() drops its
        // triangle.
        const int base = static_cast<int>(mesh->vertices.size());
        mesh->vertices.insert(mesh->vertices.end(), vs.begin(), vs.end());
        // Indices are checked when the shape is built; offsetting keeps bad ones bad.
        for (int t : ts) mesh->triangles.push_back(t < 0 || t >= int(vs.size()) ? -1 : base + t);
    };
    append(codeVertices_, codeTriangles_);
    append(vertices, triangles);
    for (const MeshPiece& b : boxes) addBox(*mesh, b);
    for (const MeshPiece& w : wedges) addWedge(*mesh, w);
    built_ = mesh;
    return built_;
}

ColliderGeometry MeshCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.mesh = mesh();
    return g;
}

void MeshCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    TJ_FIELD(v, vertices);
    TJ_FIELD(v, triangles);
    TJ_FIELD(v, boxes);
    TJ_FIELD(v, wedges);
    built_.reset();
}

}  // namespace eng

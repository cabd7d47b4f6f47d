#pragma once
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"

namespace eng {

/// A solid piece of a mesh collider described in a scene file: a box, or a wedge (a ramp
/// shaped like the drawn wedge primitive of the same size: a box whose top face slopes from
/// nothing at -z up to full height at +z).
struct MeshPiece {
    Vector3 center;
    Vector3 size = Vector3::one();
    /// Local rotation of the piece (Euler degrees in scene files).
    Quaternion rotation;

    void reflect(FieldVisitor& v);
};

/// A static triangle mesh (track pieces, ramps, terrain). It is built from `vertices` and
/// `triangles` (three indices each), from `boxes` and `wedges`, or from code with setMesh(); all
/// of them are joined. A mesh collider on a non-kinematic rigid body takes no part (a triangle
/// mesh has no inside); use boxes, spheres and capsules on moving bodies.
class MeshCollider : public Collider {
  public:
    /// Replaces the triangles given from code (local coordinates).
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    /// The whole mesh: code triangles, scene triangles, boxes and wedges.
    std::shared_ptr<const TriangleMesh> mesh() const;

    ColliderGeometry geometry() const override;
    void reflect(FieldVisitor& v) override;

    // Scene-facing fields; call meshChanged() after changing them at run time.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<MeshPiece> boxes;
    std::vector<MeshPiece> wedges;
    void meshChanged();

  private:
    std::vector<Vector3> codeVertices_;
    std::vector<int> codeTriangles_;
    mutable std::shared_ptr<const TriangleMesh> built_;
};

}  // namespace eng

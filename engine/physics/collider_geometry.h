#pragma once
#include <memory>
#include <vector>

#include "engine/math/vector3.h"

namespace eng {

/// A static triangle mesh for a mesh collider: vertices in the collider's local coordinates
/// and three vertex indices per triangle.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

/// The shape of a collider in its object's local coordinates, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    /// Box: full size along x, y, z.
    Vector3 size = Vector3::one();
    /// Sphere and capsule radius.
    float radius = 0.5f;
    /// Capsule: full height including both caps.
    float height = 2;
    /// Capsule axis: 0 = x, 1 = y, 2 = z.
    int direction = 1;
    /// Mesh triangles (shared so that copies stay cheap).
    std::shared_ptr<const TriangleMesh> mesh;
};

}  // namespace eng

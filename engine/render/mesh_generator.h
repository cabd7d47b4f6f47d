#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "engine/math/vector3.h"
#include "engine/render/mesh.h"

namespace eng {

/// The shapes tracks are built from.
enum class PrimitiveShape { Box, Wedge, CurvedRamp, Cylinder, Sphere, Plane };

/// Names of the shapes as scene files write them.
std::array<std::string_view, 6> enumNames(PrimitiveShape);

/// Builds the meshes of the primitive shapes. Every shape fills the box of the given size
/// centred on the origin (the plane lies flat at y = 0), has outward normals, texture
/// coordinates 0..1 per face and triangles that are clockwise seen from outside.
class MeshGenerator {
  public:
    /// A cuboid of 24 vertices (4 per face) and 12 triangles.
    static std::unique_ptr<Mesh> box(Vector3 size);
    /// A ramp that rises along +z from the front bottom edge to the back top edge, with a flat
    /// slope, a vertical back, a bottom and two triangular sides.
    static std::unique_ptr<Mesh> wedge(Vector3 size);
    /// A ramp that rises along +z with a concave quarter-circle slope (flat at the front,
    /// vertical at the back), in the given number of segments.
    static std::unique_ptr<Mesh> curvedRamp(Vector3 size, int segments);
    /// An upright cylinder (axis y) of the given side count: x and z of size are the
    /// diameters, y the height.
    static std::unique_ptr<Mesh> cylinder(Vector3 size, int segments);
    /// A sphere (an ellipsoid for unequal sizes) of segments around and segments / 2 rings.
    static std::unique_ptr<Mesh> sphere(Vector3 size, int segments);
    /// A flat rectangle at y = 0 facing up, size.x by size.z, cut into segments x segments
    /// squares.
    static std::unique_ptr<Mesh> plane(Vector3 size, int segments);

    /// One of the above by shape; segments below the shape's minimum are raised to it.
    static std::unique_ptr<Mesh> build(PrimitiveShape shape, Vector3 size, int segments);
    /// The same, shared between everyone who asks for the same shape, size and segments while
    /// someone holds it. Callers must not change a shared mesh.
    static std::shared_ptr<Mesh> shared(PrimitiveShape shape, Vector3 size, int segments);
    /// Forgets the shared meshes: later requests build new ones, while meshes still held stay
    /// valid.
    static void clearShared();
};

}  // namespace eng

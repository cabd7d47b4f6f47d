#pragma once
#include "engine/math/vector3.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_generator.h"

namespace eng {

/// A mesh filter whose mesh is one of the track shapes (box, wedge ramp, curved ramp,
/// cylinder, sphere, plane) of the given size, rebuilt when its fields change. Put it next to
/// a MeshRenderer: { "type": "Primitive", "shape": "Wedge", "size": [4, 1, 6] }.
class Primitive : public MeshFilter {
  public:
    PrimitiveShape shape = PrimitiveShape::Box;
    /// Size of the box the shape fills, world units before the object's scale.
    Vector3 size = Vector3::one();
    /// Sides or steps of the round shapes (0 for the shape's usual count).
    int segments = 0;

    Mesh* mesh() override;
    void reflect(FieldVisitor& v) override;

    /// The count used for segments = 0.
    static int defaultSegments(PrimitiveShape shape);

  private:
    PrimitiveShape builtShape_ = PrimitiveShape::Box;
    Vector3 builtSize_;
    int builtSegments_ = -1;
};

}  // namespace eng

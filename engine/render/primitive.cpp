/*
 * Makes its mesh on demand from shape, size and segment count, and keeps it until one of them
 * differs from the values it was built with.
 */
#include "engine/render/primitive.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Primitive);

int Primitive::defaultSegments(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::CurvedRamp:
            return 12;
        case PrimitiveShape::Cylinder:
            return 24;
        case PrimitiveShape::Sphere:
            return 24;
        default:
            return 1;
    }
}

Mesh* Primitive::mesh() {
    int wanted = segments > 0 ? segments : defaultSegments(shape);
    // The resolved count is compared, so changing a cylinder's segments from 0 to 24 keeps its
    // mesh.
    if (!mesh_ || shape != builtShape_ || !(size == builtSize_) || wanted != builtSegments_) {
        mesh_ = MeshGenerator::shared(shape, size, wanted);
        builtShape_ = shape;
        builtSize_ = size;
        builtSegments_ = wanted;
    }
    return mesh_.get();
}

void Primitive::reflect(FieldVisitor& v) {
    TJ_FIELD(v, shape);
    TJ_FIELD(v, size);
    TJ_FIELD_IN(v, segments, 0, 256);
}

}  // namespace eng

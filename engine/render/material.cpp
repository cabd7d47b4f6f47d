/*
 * Names the render modes and passes a material's fields to a visitor one by one.
 */
#include "engine/render/material.h"

#include "engine/serialize/fields.h"

namespace eng {

// Same order as the enumerators: Additive, value 2, is entry 2.
std::array<std::string_view, 3> enumNames(RenderMode) {
    return {"Opaque", "Transparent", "Additive"};
}

void Material::reflect(FieldVisitor& v) {
    TJ_FIELD(v, color);
    TJ_FIELD(v, texture);
    TJ_FIELD(v, renderMode);
    TJ_FIELD(v, emission);
    TJ_FIELD(v, unlit);
    TJ_FIELD(v, doubleSided);
    TJ_FIELD(v, tiling);
    TJ_FIELD(v, worldUv);
    TJ_FIELD(v, normalMap);
    TJ_FIELD(v, roughness);
}

}  // namespace eng

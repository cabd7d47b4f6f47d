/*
 * Registers the marker component and passes its colour and size to the visitor.
 */
#include "game/bike/gizmo_object.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

TJ_REGISTER_COMPONENT(GizmoObject);

void GizmoObject::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, GColor);
    TJ_FIELD(v, GSize);
}

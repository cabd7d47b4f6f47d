/*
 * A box-shaped collider whose setters store the value and report the change through Collider, and
 * whose geometry() returns a fresh, unscaled description.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::setCenter(Vector3 local) { change(center_, local); }

void BoxCollider::setSize(Vector3 size) { change(size_, size); }

ColliderGeometry BoxCollider::geometry() const {
    // Members a box does not use, such as radius, keep their defaults.
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "center", center_);
    field(v, "size", size_, Range{0, 1e6});
}

}  // namespace eng

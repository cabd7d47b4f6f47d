/*
 * A capsule-shaped collider whose setters store values as given and report the change, leaving
 * limits to the code that builds the shape.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::setCenter(Vector3 local) { change(center_, local); }

void CapsuleCollider::setRadius(float radius) { change(radius_, radius); }

void CapsuleCollider::setHeight(float height) { change(height_, height); }

// An axis outside 0..2 is kept here and clamped in ColliderProxy::buildShape().
void CapsuleCollider::setDirection(int axis) { change(direction_, axis); }

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    // Includes both caps: the default height 2 with radius 0.5 leaves 1 unit between them.
    g.height = height_;
    g.direction = direction_;
    return g;
}

void CapsuleCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "center", center_);
    field(v, "radius", radius_, Range{0, 1e6});
    field(v, "height", height_, Range{0, 1e6});
    field(v, "direction", direction_);
}

}  // namespace eng

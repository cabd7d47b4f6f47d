/*
 * Describes a sphere by a local centre and radius, which geometry copies out unscaled, leaving the
 * object's scale to its caller.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::setCenter(Vector3 local) { change(center_, local); }

void SphereCollider::setRadius(float radius) { change(radius_, radius); }

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

void SphereCollider::reflect(FieldVisitor& v) {
    // Without this call the base class's own fields would not be visited.
    Collider::reflect(v);
    field(v, "center", center_);
    field(v, "radius", radius_, Range{0, 1e6});
}

}  // namespace eng

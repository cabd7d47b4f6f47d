#pragma once
#include "engine/math/vector3.h"

namespace eng {

class Collider;
class Rigidbody;
class Transform;

/// What a ray cast hit.
struct RaycastHit {
    /// World point of the hit.
    Vector3 point;
    /// Surface normal at the hit, unit length, facing the ray's origin.
    Vector3 normal;
    /// Distance from the ray's origin to the point, world units.
    float distance = 0;
    /// The collider hit; valid until the end of the frame.
    Collider* collider = nullptr;

    /// The rigid body the collider belongs to, or nullptr for a static collider.
    Rigidbody* rigidbody() const;
    /// The transform of the collider hit (nullptr when nothing was hit).
    Transform* transform() const;
};

}  // namespace eng

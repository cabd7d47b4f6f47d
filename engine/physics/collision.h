#pragma once
#include <vector>

#include "engine/math/vector3.h"

namespace eng {

class Collider;
class GameObject;
class Rigidbody;

/// One point of contact between two colliders.
struct ContactPoint {
    /// World point of contact.
    Vector3 point;
    /// Contact normal, unit length, pointing from the other collider towards this one.
    Vector3 normal;
    /// Distance between the surfaces, world units (negative when they overlap).
    float separation = 0;
};

/// A collision as seen by one side: everything about the other side, given to
/// Component::onCollisionEnter of the components of both objects. Valid during the call only.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body, or nullptr when it is static.
    Rigidbody* rigidbody = nullptr;
    /// This side's own collider.
    Collider* thisCollider = nullptr;
    /// Velocity of the other side relative to this side at the start of contact, world units
    /// per second.
    Vector3 relativeVelocity;
    /// Total impulse of the contact in the step it started, newton seconds.
    float impulse = 0;
    std::vector<ContactPoint> contacts;

    /// The other collider's object.
    GameObject& gameObject() const;
};

}  // namespace eng

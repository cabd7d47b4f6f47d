/*
 * Answers both queries through the collider that was hit, giving nullptr when there is none.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"

namespace eng {

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace eng

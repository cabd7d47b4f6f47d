/*
 * Finds the other side's object through its collider, which must be set.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"

namespace eng {

GameObject& Collision::gameObject() const { return collider->gameObject(); }

}  // namespace eng

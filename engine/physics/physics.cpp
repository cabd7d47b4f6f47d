/*
 * Forwards static calls to the current engine's PhysicsWorld and keeps no state, so an engine must
 * exist, and the first call may create its world.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace eng {

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                      unsigned layerMask, bool hitTriggers) {
    // The world's last parameter, the body to skip, is left at nullptr: no body is exempt from
    // this ray.
    return PhysicsWorld::current().raycast(origin, direction, maxDistance, hit, layerMask,
                                           hitTriggers);
}

std::vector<RaycastHit> Physics::raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            unsigned layerMask, bool hitTriggers) {
    return PhysicsWorld::current().raycastAll(origin, direction, maxDistance, layerMask,
                                              hitTriggers);
}

Vector3 Physics::gravity() { return PhysicsWorld::current().gravity(); }
void Physics::setGravity(Vector3 gravity) { PhysicsWorld::current().setGravity(gravity); }

void Physics::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    // The order of a and b does not matter, and repeating a choice already in force changes
    // nothing.
    PhysicsWorld::current().ignoreCollision(a, b, ignore);
}

void Physics::ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    PhysicsWorld::current().ignoreCollision(a, b, ignore);
}

}  // namespace eng

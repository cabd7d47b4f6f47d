/*
 * Passes the engine's physics calls on to PhysicsWorldImpl, which holds the Bullet objects and all
 * the simulation state. Components register here, fixedStep() advances what is registered, and ray
 * casts and counters read the result. Registrations only mark work to do; shapes are placed at the
 * next step or ray cast, whichever comes first.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {}

// Defined here because destroying impl_ needs the complete PhysicsWorldImpl, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

float PhysicsWorld::interpolationAlpha() {
    if (!Engine::exists()) return 1;
    const TimeState& time = Engine::current().timeState();
    // With a step of 0.02, scaledTime 1.01 and fixedTime 1.00 give 0.5, halfway between the two
    // poses. The clamp stops a longer lag from running past the newest pose, which is also what
    // the 1 without an engine stands for.
    const double left = time.scaledTime - time.fixedTime;
    return static_cast<float>(std::clamp(left / TimeState::kFixedStep, 0.0, 1.0));
}

Vector3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::setGravity(Vector3 gravity) { impl_->setGravity(gravity); }

// Component callbacks run inside this call, after the poses are written.
void PhysicsWorld::fixedStep(float dt) { impl_->step(dt); }

void PhysicsWorld::sceneUnloading(Scene&) {
    // Nothing to do: the scene's colliders unregister as they are destroyed, and pairs with a
    // destroyed collider end silently. Pairs between objects kept across the load go on, so a
    // kept body inside a kept trigger is not told to enter again.
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                           unsigned layerMask, bool hitTriggers, const Rigidbody* ignore) {
    // Pending changes are applied before the cast, except during a step. A zero direction or a
    // distance not above zero returns false and leaves hit untouched.
    return impl_->raycast(origin, direction, maxDistance, hit, layerMask, hitTriggers, ignore);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, unsigned layerMask,
                                                 bool hitTriggers) {
    return impl_->raycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    impl_->ignoreCollision(a, b, ignore);
}

void PhysicsWorld::ignoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    impl_->ignoreCollision(a, b, ignore);
}

std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
std::int64_t PhysicsWorld::teleportCount() const { return impl_->teleports; }
int PhysicsWorld::meshTreesInUse() const { return impl_->meshTrees().treesInUse(); }
std::int64_t PhysicsWorld::meshTreesBuilt() const { return impl_->meshTrees().treesBuilt(); }

void PhysicsWorld::add(Rigidbody& body) { impl_->addBody(body); }
void PhysicsWorld::remove(Rigidbody& body) { impl_->removeBody(body); }
// Each registration gives the collider a new serial, so its earlier pairs end and new ones begin.
// colliderChanged() keeps the serial, so pairs can go on across a change of shape.
void PhysicsWorld::add(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::remove(Collider& collider) { impl_->removeCollider(collider); }
void PhysicsWorld::colliderChanged(Collider& collider) { impl_->colliderChanged(collider); }
void PhysicsWorld::add(WheelCollider& wheel) { impl_->addWheel(wheel); }
void PhysicsWorld::remove(WheelCollider& wheel) { impl_->removeWheel(wheel); }

PhysicsWorld* PhysicsWorld::find() {
    // Unlike current(), this never creates a world.
    return Engine::exists() ? Engine::current().findSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::current() { return Engine::current().system<PhysicsWorld>(); }

}  // namespace eng

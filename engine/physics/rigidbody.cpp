/*
 * Keeps a body's settings in serialized fields and passes forces, velocities and moves on to a
 * Bullet body that exists only between onEnable and onDisable. Without that body, pose calls fall
 * back to the transform, velocities read as zero and forces are dropped. position and rotation
 * first take in a transform set since the body last moved, so a move built on them does not undo
 * it. Changes to mass, gravity use or axis locks are stored, then pushed to Bullet through
 * refreshMass.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/bullet_body.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"

namespace eng {

TJ_REGISTER_COMPONENT(Rigidbody);

namespace {
PhysicsWorldImpl* worldImpl() {
    PhysicsWorld* w = PhysicsWorld::find();
    return w ? &w->impl() : nullptr;
}
}  // namespace

// Defined here rather than in the header, with the destructor, because unique_ptr needs the
// complete BulletBody to delete it.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() {
    body_ = std::make_unique<BulletBody>(*this);
    // Both poses start equal, so renderPose gives the starting pose whatever alpha is until
    // setPoses runs.
    previousPose_ = currentPose_ = body_->objectPose();
    PhysicsWorld::current().add(*this);
}

void Rigidbody::onDisable() {
    // onDestroy calls this as well, so a second run must do nothing.
    if (!body_) return;
    // The body leaves the world before it is freed, because the world lists raw BulletBody
    // pointers.
    if (PhysicsWorld* w = PhysicsWorld::find()) w->remove(*this);
    body_.reset();
}

void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::reflect(FieldVisitor& v) {
    field(v, "mass", mass_);
    field(v, "drag", drag_);
    field(v, "angularDrag", angularDrag_);
    field(v, "useGravity", useGravity_);
    field(v, "isKinematic", isKinematic_);
    field(v, "centerOfMass", centerOfMass_);
    field(v, "freezePositionX", freezePositionX_);
    field(v, "freezePositionY", freezePositionY_);
    field(v, "freezePositionZ", freezePositionZ_);
    field(v, "freezeRotationX", freezeRotationX_);
    field(v, "freezeRotationY", freezeRotationY_);
    field(v, "freezeRotationZ", freezeRotationZ_);
}

void Rigidbody::refreshMass() {
    if (!body_) return;
    if (PhysicsWorldImpl* w = worldImpl()) body_->updateMassProperties(toBt(w->gravity()));
}

// 0, -5, NaN and infinity are all stored as 1e-6: NaN fails the comparison and infinity fails
// isfinite.
void Rigidbody::setMass(float kilograms) {
    // A zero, negative or non-number mass would make the body immovable or explode it.
    mass_ = (kilograms > 1e-6f && std::isfinite(kilograms)) ? kilograms : 1e-6f;
    refreshMass();
}

void Rigidbody::setDrag(float perSecond) { drag_ = std::max(0.0f, perSecond); }

void Rigidbody::setAngularDrag(float perSecond) { angularDrag_ = std::max(0.0f, perSecond); }

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    refreshMass();
    // A sleeping body is not simulated, so without this it would stay put after gravity returns.
    wakeUp();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (!body_) return;
    body_->rb().setLinearVelocity(btVector3(0, 0, 0));
    body_->rb().setAngularVelocity(btVector3(0, 0, 0));
    if (PhysicsWorldImpl* w = worldImpl()) w->bodyChanged(*this);
}

Vector3 Rigidbody::velocity() const {
    return body_ ? toEng(body_->rb().getLinearVelocity()) : Vector3();
}

void Rigidbody::setVelocity(Vector3 v) {
    if (!body_ || isKinematic_) return;
    // The product is taken axis by axis: velocity (3, 2, 1) with a linear factor of (1, 0, 1)
    // becomes (3, 0, 1).
    body_->rb().setLinearVelocity(toBt(v) * body_->rb().getLinearFactor());
    wakeUp();
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? toEng(body_->rb().getAngularVelocity()) : Vector3();
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!body_ || isKinematic_) return;
    body_->rb().setAngularVelocity(toBt(w));
    // Rotation locks follow the body's local axes, so a factor on world axes, as in setVelocity,
    // could not express them.
    body_->enforceRotationLocks();
    wakeUp();
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    if (!body_) return Vector3();
    takeInTeleport();
    const btRigidBody& rb = body_->rb();
    // Bullet adds spin x arm to the linear velocity, the arm running from the centre of mass in
    // world axes: (1, 0, 0) with spin (0, 2, 0) and arm (0, 0, 3) gives (7, 0, 0).
    return toEng(rb.getVelocityInLocalPoint(toBt(worldPoint) - rb.getCenterOfMassPosition()));
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    if (body_) body_->setCenterOfMass(local);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    takeInTeleport();
    if (body_) return toEng(body_->rb().getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass_);
}

RigidbodyConstraints Rigidbody::constraints() const {
    using C = RigidbodyConstraints;
    C c = C::None;
    if (freezePositionX_) c = c | C::FreezePositionX;
    if (freezePositionY_) c = c | C::FreezePositionY;
    if (freezePositionZ_) c = c | C::FreezePositionZ;
    if (freezeRotationX_) c = c | C::FreezeRotationX;
    if (freezeRotationY_) c = c | C::FreezeRotationY;
    if (freezeRotationZ_) c = c | C::FreezeRotationZ;
    return c;
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    if (c == constraints()) return;
    using C = RigidbodyConstraints;
    freezePositionX_ = any(c & C::FreezePositionX);
    freezePositionY_ = any(c & C::FreezePositionY);
    freezePositionZ_ = any(c & C::FreezePositionZ);
    freezeRotationX_ = any(c & C::FreezeRotationX);
    freezeRotationY_ = any(c & C::FreezeRotationY);
    freezeRotationZ_ = any(c & C::FreezeRotationZ);
    refreshMass();
}

void Rigidbody::setFreezeRotation(bool frozen) {
    using C = RigidbodyConstraints;
    // Position locks survive: with FreezePositionY (4) set, freezing gives 4 | 112 = 116 and
    // unfreezing gives 4 again, which also drops rotation locks set singly before.
    const C others = constraints() & C::FreezePosition;
    setConstraints(frozen ? (others | C::FreezeRotation) : others);
}

Vector3 Rigidbody::position() const {
    takeInTeleport();
    return body_ ? body_->objectPose().position : transform().position();
}

Quaternion Rigidbody::rotation() const {
    takeInTeleport();
    return body_ ? body_->objectPose().rotation : transform().rotation();
}

void Rigidbody::setPosition(Vector3 world) {
    PhysicsWorldImpl* w = worldImpl();
    if (body_ && w) {
        // rotation() first takes in a transform set since the last step, so a rotation set that
        // way is kept.
        w->teleport(*body_, world, rotation());
    } else {
        transform().setPosition(world);
    }
}

void Rigidbody::setRotation(Quaternion world) {
    PhysicsWorldImpl* w = worldImpl();
    if (body_ && w) {
        w->teleport(*body_, position(), world.normalized());
    } else {
        transform().setRotation(world);
    }
}

void Rigidbody::movePosition(Vector3 world) {
    if (!body_) {
        transform().setPosition(world);
        return;
    }
    // Must come before the target is queued: a teleport drops queued moves, so one noticed later
    // would drop this move too.
    takeInTeleport();
    PhysicsWorldImpl* w = worldImpl();
    if (isKinematic_ || !w)
        body_->pendingPosition = world;
    else
        w->placeBody(*body_, {world, rotation()});
}

void Rigidbody::moveRotation(Quaternion world) {
    if (!body_) {
        transform().setRotation(world);
        return;
    }
    takeInTeleport();
    PhysicsWorldImpl* w = worldImpl();
    // Position and rotation wait in separate fields, so a kinematic body can have both queued; on
    // a dynamic body, position() returns what an earlier movePosition has just placed.
    if (isKinematic_ || !w)
        body_->pendingRotation = world.normalized();
    else
        w->placeBody(*body_, {position(), world.normalized()});
}

void Rigidbody::takeInTeleport() const {
    // A transform set since the last step is a teleport the physics has not taken in yet. Left
    // for the next step, a reader before it would see the old pose, and a move composed on what
    // it read would undo the teleport. Taking it in early changes nothing else a reader can
    // see, so the readers do it.
    if (!body_ || !body_->watch.changed()) return;
    if (PhysicsWorldImpl* w = worldImpl()) w->noticeTeleport(*body_);
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& rb = body_->rb();
    const btVector3 f = toBt(force);
    // Bullet divides forces and impulses by the mass, so the mass-free modes multiply by it first:
    // a VelocityChange of 3 on a 2 kg body is an impulse of 6, and 6 / 2 gives 3 again.
    switch (mode) {
        case ForceMode::Force:
            rb.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb.applyCentralImpulse(f * mass_);
            break;
    }
    wakeUp();
}

void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) {
    addForce(rotation() * localForce, mode);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    // The arm depends on where the centre of mass is now; addForce needs no such step because a
    // central force has no arm.
    takeInTeleport();
    btRigidBody& rb = body_->rb();
    const btVector3 f = toBt(force);
    const btVector3 arm = toBt(worldPoint) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            rb.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            rb.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            rb.applyImpulse(f * mass_, arm);
            break;
    }
    wakeUp();
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (!body_ || isKinematic_) return;
    btRigidBody& rb = body_->rb();
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            rb.applyTorque(t);
            break;
        case ForceMode::Impulse:
            rb.applyTorqueImpulse(t);
            break;
        // The inertia-free modes change the spin directly: per step for Acceleration.
        case ForceMode::Acceleration:
            rb.setAngularVelocity(rb.getAngularVelocity() + t * TimeState::kFixedStep);
            break;
        case ForceMode::VelocityChange:
            rb.setAngularVelocity(rb.getAngularVelocity() + t);
            break;
    }
    body_->enforceRotationLocks();
    wakeUp();
}

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

void Rigidbody::wakeUp() {
    if (body_) body_->rb().activate(true);
}

bool Rigidbody::isSleeping() const { return body_ && !body_->rb().isActive(); }

Pose Rigidbody::renderPose(float alpha) const {
    if (!body_) return {transform().position(), transform().rotation()};
    // Drawing trails the simulation by up to one step: from x = 1 to x = 3, alpha 0.25 gives 1.5.
    return Pose::Lerp(previousPose_, currentPose_, alpha);
}

float Rigidbody::effectiveMassAt(Vector3 worldPoint, Vector3 direction) const {
    if (!body_ || isKinematic_) return 0;
    takeInTeleport();
    const btRigidBody& rb = body_->rb();
    const btVector3 d = toBt(direction.normalized());
    const btVector3 arm = toBt(worldPoint) - rb.getCenterOfMassPosition();
    const btVector3 spin = arm.cross(d);
    // A push off the centre also turns the body, which makes it yield more easily: with inverse
    // mass 0.5, arm (1, 0, 0), direction (0, 1, 0) and inverse inertia 0.5 about z, the sum is 1,
    // so 1 kg resists instead of 2.
    const btScalar inverse = rb.getInvMass() + spin.dot(rb.getInvInertiaTensorWorld() * spin);
    return inverse > 0 ? 1 / inverse : 0;
}

}  // namespace eng

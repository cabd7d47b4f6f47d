/*
 * Keeps a Bullet rigid body matched to a Rigidbody component. Bullet's frame sits at the centre of
 * mass, so object poses are shifted by centerOfMass_ on the way in and out. Solid colliders share
 * one compound shape, in which a child's slot equals its index in children. After children change,
 * rebuildShape() has to run before updateMassProperties(), which takes the inertia from the
 * compound.
 */
#include "engine/physics/bullet_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace {
// A body without solid colliders still needs a shape and an inertia: a small ball stands in,
// which the world pairs with nothing.
constexpr btScalar kPlaceholderRadius = 0.05f;
constexpr btScalar kEmptyInertiaRadius = 0.5f;

btTransform translation(Vector3 v) { return btTransform(btQuaternion::getIdentity(), toBt(v)); }
}  // namespace

BulletBody::BulletBody(Rigidbody& owner)
    : owner_(&owner),
      centerOfMass_(owner.centerOfMass()),
      compound_(std::make_unique<btCompoundShape>()),
      placeholder_(std::make_unique<btSphereShape>(kPlaceholderRadius)) {
    // With no motion state (nullptr), poses are read and written directly on the body's world
    // transform.
    btRigidBody::btRigidBodyConstructionInfo info(owner.mass(), nullptr, placeholder_.get());
    info.m_linearDamping = 0;  // damping is ours: the library clamps it to 0..1
    info.m_angularDamping = 0;
    info.m_friction = 0.6f;
    rb_ = std::make_unique<btRigidBody>(info);
    rb_->setUserPointer(this);
    rb_->setUserIndex(ColliderProxy::OwnedByBody);
    const Transform& t = owner.transform();
    setObjectPose({t.position(), t.rotation()}, true);
    stepStartPose = objectPose();
    watch.capture(t);
}

BulletBody::~BulletBody() = default;

Pose BulletBody::objectPose() const {
    // Undoes the shift made in setObjectPose(). With a centre of mass of (0, 1, 0), an unrotated
    // object at the origin has its body frame at (0, 1, 0).
    return toPose(rb_->getWorldTransform() * translation(-centerOfMass_));
}

void BulletBody::setObjectPose(const Pose& pose, bool teleport) {
    const btTransform t = toBt(pose) * translation(centerOfMass_);
    rb_->setWorldTransform(t);
    // Without a teleport the old interpolation transform stays, so the body counts as having moved
    // from there.
    if (teleport) rb_->setInterpolationWorldTransform(t);
}

void BulletBody::setCenterOfMass(Vector3 local) {
    if (local == centerOfMass_) return;
    // Read before centerOfMass_ changes, because objectPose() depends on it.
    const Pose pose = objectPose();
    const btVector3 oldCentre = rb_->getWorldTransform().getOrigin();
    const btTransform oldInterpolation = rb_->getInterpolationWorldTransform();
    centerOfMass_ = local;
    const btTransform t = toBt(pose) * translation(centerOfMass_);
    rb_->setWorldTransform(t);
    // Keep the sweep start consistent with the moved frame.
    rb_->setInterpolationWorldTransform(btTransform(
        oldInterpolation.getBasis(), oldInterpolation.getOrigin() + (t.getOrigin() - oldCentre)));
    // The new centre moves with the velocity the body already has at that point.
    const btVector3 shift = t.getOrigin() - oldCentre;
    // Velocity at an offset r is v + w x r: spinning at (0, 0, 2) with a shift of (1, 0, 0) adds
    // (0, 2, 0).
    rb_->setLinearVelocity(rb_->getLinearVelocity() + rb_->getAngularVelocity().cross(shift));
    // Children are stored relative to the centre of mass, so all of them move. Only the last call
    // recomputes the compound's bounds.
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        compound_->updateChildTransform(i, childTransform(*children[i]),
                                        i + 1 == int(children.size()));
}

btTransform BulletBody::childTransform(const ColliderProxy& child) const {
    const Transform& bodyT = owner_->transform();
    const Transform& childT = child.owner().transform();
    const Quaternion inverse = Quaternion::Inverse(bodyT.rotation());
    const Pose relative{inverse * (childT.position() - bodyT.position()),
                        inverse * childT.rotation()};
    // Applied right to left: shape into the collider's object, that object into the body's object,
    // then the origin to the centre of mass.
    return translation(-centerOfMass_) * toBt(relative) * child.shapeOffset();
}

btTransform BulletBody::attachedWorldTransform(const ColliderProxy& child) const {
    return rb_->getWorldTransform() * childTransform(child);
}

void BulletBody::rebuildShape() {
    compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(children.size()));
    for (int i = 0; i < static_cast<int>(children.size()); ++i) {
        children[i]->childIndex = i;
        compound_->addChildShape(childTransform(*children[i]), children[i]->shape());
    }
    // The former compound is already destroyed, so the body must be given a current shape here.
    rb_->setCollisionShape(children.empty() ? static_cast<btCollisionShape*>(placeholder_.get())
                                            : compound_.get());
    shapeDirty = false;
}

void BulletBody::updateMassProperties(btVector3 worldGravity) {
    const Rigidbody& o = *owner_;
    // Clearing the kinematic bit first lets a body switch back to dynamic.
    int flags = rb_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (o.isKinematic()) {
        rb_->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass gives a zero inverse mass, so forces and impacts cannot move a kinematic body.
        rb_->setMassProps(0, btVector3(0, 0, 0));
        rb_->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb_->setCollisionFlags(flags);
        const btScalar mass = o.mass();
        btVector3 inertia;
        if (children.empty()) {
            // Inertia of a solid ball, 2/5 m r^2: a mass of 10 gives 0.4 * 10 * 0.25 = 1 on each
            // axis.
            const btScalar i = 0.4f * mass * kEmptyInertiaRadius * kEmptyInertiaRadius;
            inertia.setValue(i, i, i);
        } else {
            compound_->calculateLocalInertia(mass, inertia);
        }
        rb_->setMassProps(mass, inertia);
        // A zero inverse inertia means torque cannot turn the body about that local axis. This has
        // to follow setMassProps(), which recomputes all three values.
        btVector3 inverse = rb_->getInvInertiaDiagLocal();
        const RigidbodyConstraints c = o.constraints();
        if (any(c & RigidbodyConstraints::FreezeRotationX)) inverse.setX(0);
        if (any(c & RigidbodyConstraints::FreezeRotationY)) inverse.setY(0);
        if (any(c & RigidbodyConstraints::FreezeRotationZ)) inverse.setZ(0);
        rb_->setInvInertiaDiagLocal(inverse);
        // Forced because a plain state change is ignored while DISABLE_DEACTIVATION is set, as it
        // is after being kinematic. A body with wheels is kept from falling asleep.
        rb_->forceActivationState(wheelCount > 0 ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        rb_->activate(true);
    }
    const RigidbodyConstraints c = o.constraints();
    // Position locks act along world axes, unlike the rotation locks, which follow the body's
    // local axes.
    rb_->setLinearFactor(btVector3(any(c & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                   any(c & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                   any(c & RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    // No gyroscopic term: it would turn the body about a locked axis behind the locks' back.
    rb_->setFlags((rb_->getFlags() | BT_DISABLE_WORLD_GRAVITY) &
                  ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    // Bullet converts this acceleration to a force using the current mass, so it must come after
    // setMassProps().
    rb_->setGravity(o.useGravity() && !o.isKinematic() ? worldGravity : btVector3(0, 0, 0));
    // Carries the edited local inverse inertia over to the world-space tensor the solver uses.
    rb_->updateInertiaTensor();
    enforceRotationLocks();
}

void BulletBody::enforceRotationLocks() {
    const RigidbodyConstraints c = owner_->constraints();
    if (!any(c & RigidbodyConstraints::FreezeRotation)) return;
    const btMatrix3x3& basis = rb_->getWorldTransform().getBasis();
    btVector3 w = rb_->getAngularVelocity();
    for (int axis = 0; axis < 3; ++axis) {
        // Relies on the X, Y and Z rotation flags being consecutive bits in that order.
        const auto lock = static_cast<RigidbodyConstraints>(
            static_cast<int>(RigidbodyConstraints::FreezeRotationX) << axis);
        if (!any(c & lock)) continue;
        const btVector3 a = basis.getColumn(axis);
        // Removes the part of w along the unit axis a: (1, 2, 3) with a = (0, 1, 0) becomes (1, 0,
        // 3).
        w -= a * w.dot(a);
    }
    rb_->setAngularVelocity(w);
}

}  // namespace eng

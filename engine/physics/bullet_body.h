#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/pose.h"
#include "engine/physics/transform_watch.h"

namespace eng {

class ColliderProxy;
class Rigidbody;

/// The physics side of one registered rigid body: the simulated body, whose frame is the
/// centre of mass, and the compound shape of its solid colliders.
class BulletBody {
  public:
    explicit BulletBody(Rigidbody& owner);
    ~BulletBody();

    Rigidbody& owner() const { return *owner_; }
    btRigidBody& rb() { return *rb_; }
    const btRigidBody& rb() const { return *rb_; }

    /// The object's pose (not the centre of mass).
    Pose objectPose() const;
    /// Places the body so that the object has this pose. A teleport also resets the pose the
    /// body is seen to come from, so that nothing is swept and a kinematic body gets no speed.
    void setObjectPose(const Pose& pose, bool teleport);
    /// The centre of mass in the object's frame, as used by the shape.
    Vector3 centerOfMass() const { return centerOfMass_; }
    /// Moves the centre of mass, keeping the object where it is and the motion continuous.
    void setCenterOfMass(Vector3 local);

    /// Shape of a solid child relative to the centre of mass.
    btTransform childTransform(const ColliderProxy& child) const;
    /// Pose of an attached trigger's shape in the world.
    btTransform attachedWorldTransform(const ColliderProxy& child) const;
    /// Rebuilds the compound from `children` and the mass properties.
    void rebuildShape();
    /// Mass, inertia, rotation locks, gravity and kinematic flags from the owner's settings.
    void updateMassProperties(btVector3 worldGravity);
    /// Removes the angular velocity about locked local axes.
    void enforceRotationLocks();

    std::vector<ColliderProxy*> children;
    std::vector<ColliderProxy*> triggers;
    TransformWatch watch;
    std::optional<Vector3> pendingPosition;
    std::optional<Quaternion> pendingRotation;
    bool inWorld = false;
    bool shapeDirty = true;
    bool teleported = false;
    bool touched = false;
    /// Bodies whose colliders this body's colliders do not collide with.
    std::vector<const Rigidbody*> ignoredBodies;
    int wheelCount = 0;
    int groundedWheels = 0;
    btVector3 forceBeforeStep{0, 0, 0};
    /// Velocity before the solver ran in the last step (the speed of an impact).
    btVector3 linearBeforeStep{0, 0, 0}, angularBeforeStep{0, 0, 0};
    Pose stepStartPose;
    /// Where collision detection saw the body in the last step and in the step before.
    btTransform detected = btTransform::getIdentity();
    btTransform detectedBefore = btTransform::getIdentity();
    bool detectedTwice = false;
    std::int64_t stepsDetected = 0;

    /// Velocity of a world point before the last step's solver, metres per second.
    btVector3 velocityBeforeStep(const btVector3& point) const {
        return linearBeforeStep + angularBeforeStep.cross(point - detected.getOrigin());
    }

  private:
    Rigidbody* owner_;
    Vector3 centerOfMass_;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btSphereShape> placeholder_;
    std::unique_ptr<btRigidBody> rb_;
};

}  // namespace eng

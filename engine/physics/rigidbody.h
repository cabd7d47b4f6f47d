#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/pose.h"

namespace eng {

class BulletBody;

/// How a force given to a rigid body is applied.
enum class ForceMode {
    /// Newtons, continuous: summed over the step and applied during the next physics step.
    Force,
    /// Metres per second squared, continuous (mass ignored): summed like Force.
    Acceleration,
    /// Newton seconds, at once: changes the velocity by impulse / mass.
    Impulse,
    /// Metres per second, at once: changes the velocity directly (mass ignored).
    VelocityChange,
};

/// Axis locks of a rigid body, combinable with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    /// Rotation locks are about the body's own local axes.
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                             static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool any(RigidbodyConstraints a) { return static_cast<int>(a) != 0; }

/// A body moved by the physics step. Its colliders are those on its object and on descendants
/// that have no rigid body of their own nearer to them. The object's transform follows the
/// body after every step; setting the transform directly (or position / rotation here) is a
/// teleport. The centre of mass is the object's origin unless set. A body without an enabled
/// solid collider still moves (gravity, forces, velocity) but touches and triggers nothing.
class Rigidbody : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    /// Kilograms (> 0).
    float mass() const { return mass_; }
    void setMass(float kilograms);
    /// Linear damping, per second: each step the velocity is divided by 1 + drag * dt.
    float drag() const { return drag_; }
    void setDrag(float perSecond);
    /// Angular damping, per second, applied like drag.
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float perSecond);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// A kinematic body is moved only by game code (transform, movePosition, moveRotation),
    /// pushes dynamic bodies and ignores forces. Switching it on stops the body.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);

    /// World velocity of the centre of mass, metres per second.
    Vector3 velocity() const;
    void setVelocity(Vector3 metresPerSecond);
    /// World angular velocity, radians per second.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 radiansPerSecond);
    /// Velocity of the body at a world point, metres per second.
    Vector3 getPointVelocity(Vector3 worldPoint) const;

    /// Centre of mass in the object's local coordinates (not scaled).
    Vector3 centerOfMass() const { return centerOfMass_; }
    /// Moves the centre of mass without moving the object; the motion stays continuous.
    void setCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;

    RigidbodyConstraints constraints() const;
    void setConstraints(RigidbodyConstraints constraints);
    /// Locks (or unlocks) all three rotation axes.
    void setFreezeRotation(bool frozen);

    /// World pose of the object: where the last physics step left it, or where game code has
    /// put it since (by its transform, a teleport or a dynamic body's move).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Teleports the body (and its transform) at once. A teleport (this, or setting the
    /// transform) cancels the movePosition and moveRotation queued before it.
    void setPosition(Vector3 world);
    void setRotation(Quaternion world);
    /// A kinematic body moves to this position during the next physics step, sweeping there
    /// and pushing what is in the way. A dynamic body is placed there at once, keeping its
    /// velocity: its transform and the next reader find it there, and the next step starts
    /// from there and judges it at its new pose only.
    void movePosition(Vector3 world);
    /// Turns the body to this rotation, in the same way as movePosition.
    void moveRotation(Quaternion world);

    /// Adds a force at the centre of mass (see ForceMode for the units).
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    /// Adds a force given in the body's local axes.
    void addRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    /// Adds a force at a world point: the force at the centre plus the torque about it.
    void addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    /// Adds a torque (newton metres in Force mode; world axes).
    void addTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);

    /// Wakes a sleeping body.
    void wakeUp();
    bool isSleeping() const;

    /// Pose at the start of the last physics step and at its end.
    Pose previousPose() const { return previousPose_; }
    Pose currentPose() const { return currentPose_; }
    /// Pose to draw, between the last two physics steps: alpha 0 gives previousPose, 1 gives
    /// currentPose. Use PhysicsWorld::interpolationAlpha() for the current frame.
    Pose renderPose(float alpha) const;

    /// Mass that resists a push at a world point along a unit direction, kilograms (includes
    /// rotation about the centre of mass; 0 for a kinematic body, which cannot be pushed).
    float effectiveMassAt(Vector3 worldPoint, Vector3 direction) const;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // World bookkeeping; not for game code.
    BulletBody* body() const { return body_.get(); }
    void setPoses(const Pose& previous, const Pose& current) {
        previousPose_ = previous;
        currentPose_ = current;
    }

  private:
    void refreshMass();
    /// Brings the body to its transform if that was set since the body last moved.
    void takeInTeleport() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    Vector3 centerOfMass_;
    bool freezePositionX_ = false, freezePositionY_ = false, freezePositionZ_ = false;
    bool freezeRotationX_ = false, freezeRotationY_ = false, freezeRotationZ_ = false;
    Pose previousPose_, currentPose_;
    std::unique_ptr<BulletBody> body_;
};

}  // namespace eng

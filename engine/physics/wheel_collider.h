#pragma once
#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/joint_spring.h"
#include "engine/physics/wheel_friction_curve.h"
#include "engine/physics/wheel_hit.h"

namespace eng {

class PhysicsWorld;
class Rigidbody;

/// A ray-cast wheel on the nearest rigid body above it in the hierarchy. Every physics step it
/// casts a ray from its mount point (the object's position plus `center`) down its object's -y
/// axis over suspensionDistance + radius; on ground it pushes the body up with the suspension
/// spring and damper and applies the tyre forces of the friction curves at the contact point.
/// Wheel spin integrates motor, brake and tyre torques with the wheel's inertia
/// (mass * radius^2 / 2). The object's +z is the rolling direction and +x the axle.
class WheelCollider : public Component {
  public:
    // Settings, scene-facing.
    /// Local offset of the mount point from the object's origin.
    Vector3 center;
    /// Tyre radius, metres.
    float radius = 0.5f;
    /// Wheel mass, kilograms (sets the spin inertia).
    float mass = 20;
    /// Suspension travel, metres: the wheel centre moves from the mount point (fully compressed)
    /// down to suspensionDistance below it (fully extended).
    float suspensionDistance = 0.3f;
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Inputs, read every physics step.
    /// Drive torque on the axle, newton metres (positive drives forwards).
    float motorTorque = 0;
    /// Brake torque, newton metres (>= 0); it slows the spin towards 0 and never reverses it.
    float brakeTorque = 0;
    /// Steering angle about the object's +y axis, degrees (positive turns towards +x).
    float steerAngle = 0;

    /// Spin speed, revolutions per minute (positive rolling forwards).
    float rpm() const;
    /// Whether the wheel touched ground in the last physics step.
    bool isGrounded() const { return grounded_; }
    /// The ground contact of the last physics step; false (and hit untouched) when in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// Suspension compression of the last physics step, metres from full extension.
    float compression() const { return compression_; }
    /// World pose of the wheel: centre on the suspension, rotation with steering and spin.
    void getWorldPose(Vector3& position, Quaternion& rotation) const;
    /// The body the wheel acts on (the nearest rigid body in this object or its parents).
    Rigidbody* attachedRigidbody() const;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // The physics step, called by the world: first every wheel probes the ground, then each
    // applies its forces, sharing its body's mass with the other wheels on the ground.
    void probe(PhysicsWorld& world);
    void applyForces(PhysicsWorld& world, float dt, int groundedWheelsOnBody);
    /// The body found by the last probe (valid during the step).
    Rigidbody* probedBody() const { return body_; }

  private:
    /// Spin inertia about the axle, kilogram square metres.
    float inertia() const;
    /// Where the suspension is mounted (the top of its travel), world metres.
    Vector3 mountPoint() const;
    /// Turns the motor and brake torques over dt seconds into spin.
    void spin(float dt);
    void applyTyre(Rigidbody& body, Vector3 gravity, float dt, int share, float load);

    Rigidbody* body_ = nullptr;  // found by probe(), for the rest of the step
    bool grounded_ = false;
    float compression_ = 0;
    float rawCompression_ = 0;
    float angularVelocity_ = 0;  // radians per second about the axle
    float spinDegrees_ = 0;
    WheelHit hit_;
};

}  // namespace eng

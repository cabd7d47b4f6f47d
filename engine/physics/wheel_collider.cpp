#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/math/math_helpers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(WheelCollider);

namespace {
// Below this speed the slips are measured against it instead, so that they stay finite at rest.
constexpr float kSlipFloorSpeed = 1.0f;
// Share of a slide that the tyre takes out in one step when it grips. Each wheel works alone,
// and the wheels of one body pull on each other through it (pitch and load): taking out all of
// it at once makes them ring, half of it settles in a few steps. Gravity is always held in full.
constexpr float kRelaxation = 0.5f;

/// v limited in size to the size of limit, keeping v's sign.
float limitTo(float v, float limit) {
    const float l = std::fabs(limit);
    return std::clamp(v, -l, l);
}

Vector3 alongPlane(Vector3 v, Vector3 normal) {
    return (v - normal * Vector3::Dot(v, normal)).normalized();
}
}  // namespace

float WheelCollider::rpm() const { return angularVelocity_ * 60.0f / (2.0f * math::Pi); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

float WheelCollider::inertia() const { return std::max(1e-3f, 0.5f * mass * radius * radius); }

Vector3 WheelCollider::mountPoint() const {
    return transform().position() + transform().rotation() * center;
}

Rigidbody* WheelCollider::attachedRigidbody() const { return getComponentInParent<Rigidbody>(); }

void WheelCollider::getWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const Vector3 up = t.up();
    const Vector3 mount = mountPoint();
    const float extension = suspensionDistance - (grounded_ ? compression_ : 0.0f);
    position = mount - up * extension;
    rotation = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up()) *
               Quaternion::AngleAxis(spinDegrees_, Vector3::right());
}

void WheelCollider::reflect(FieldVisitor& v) {
    TJ_FIELD(v, center);
    TJ_FIELD(v, radius);
    TJ_FIELD(v, mass);
    TJ_FIELD(v, suspensionDistance);
    TJ_FIELD(v, suspensionSpring);
    TJ_FIELD(v, forwardFriction);
    TJ_FIELD(v, sidewaysFriction);
    TJ_FIELD(v, motorTorque);
    TJ_FIELD(v, brakeTorque);
    TJ_FIELD(v, steerAngle);
}

void WheelCollider::onEnable() { PhysicsWorld::current().add(*this); }

void WheelCollider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find()) w->remove(*this);
    grounded_ = false;
    compression_ = 0;
}

void WheelCollider::probe(PhysicsWorld& world) {
    grounded_ = false;
    compression_ = rawCompression_ = 0;
    Rigidbody* body = body_ = attachedRigidbody();
    const Vector3 up = transform().up();
    const Vector3 mount = mountPoint();
    const float travel = std::max(0.0f, suspensionDistance);
    const float length = travel + std::max(0.0f, radius);
    RaycastHit ray;
    if (!world.raycast(mount, -up, length, &ray, ~0u, false, body)) return;
    grounded_ = true;
    rawCompression_ = length - ray.distance;
    compression_ = std::clamp(rawCompression_, 0.0f, travel);
    hit_ = WheelHit{};
    hit_.point = ray.point;
    hit_.normal = ray.normal;
    hit_.collider = ray.collider;
}

void WheelCollider::spin(float dt) {
    const float i = inertia();
    angularVelocity_ += motorTorque * dt / i;
    // The brake slows the spin towards 0 and holds it there; it never turns it round.
    const float brakeStep = std::max(0.0f, brakeTorque) * dt / i;
    if (std::fabs(angularVelocity_) <= brakeStep) {
        angularVelocity_ = 0;
    } else {
        angularVelocity_ -= std::copysign(brakeStep, angularVelocity_);
    }
}

void WheelCollider::applyForces(PhysicsWorld& world, float dt, int share) {
    spin(dt);
    Rigidbody* body = body_;
    if (grounded_ && body && !body->isKinematic() && dt > 0) {
        const Vector3 up = transform().up();
        const Vector3 mount = mountPoint();
        const float sprung = body->effectiveMassAt(mount, up) / static_cast<float>(share);
        Rigidbody* ground = hit_.collider ? hit_.collider->attachedRigidbody() : nullptr;
        Vector3 relative = body->getPointVelocity(hit_.point);
        if (ground) relative -= ground->getPointVelocity(hit_.point);
        const float k = std::max(0.0f, suspensionSpring.spring);
        const float c = std::max(0.0f, suspensionSpring.damper);
        const float rest =
            std::clamp(suspensionSpring.targetPosition, 0.0f, 1.0f) * suspensionDistance;
        const float closing = -Vector3::Dot(relative, up);
        // The spring acts on the compression as it is, so the body settles exactly where the
        // spring carries its weight; the part that follows the closing speed (damper, and the
        // spring over the step) is taken implicitly against the mass it moves, so a stiff,
        // strongly damped suspension under a light load neither overshoots nor rings.
        const float stiffness = sprung > 0 ? std::min(k, 0.8f * sprung / (dt * dt)) : k;
        float response = (stiffness * dt + c) * closing;
        if (sprung > 0) response /= 1 + (stiffness * dt * dt + c * dt) / sprung;
        float force = stiffness * (compression_ - rest) + response;
        // Past the end of the travel the suspension is solid: it stops the closing speed.
        if (rawCompression_ > suspensionDistance && closing > 0) force += sprung * closing / dt;
        force = std::max(0.0f, force);
        hit_.force = force;
        body->addForceAtPosition(up * force, hit_.point);
        if (ground) ground->addForceAtPosition(up * -force, hit_.point);
        applyTyre(*body, body->useGravity() ? world.gravity() : Vector3(), dt, share, force);
    }
    spinDegrees_ = math::Repeat(spinDegrees_ + angularVelocity_ * dt * math::Rad2Deg, 360.0f);
}

void WheelCollider::applyTyre(Rigidbody& body, Vector3 g, float dt, int share, float load) {
    const Transform& t = transform();
    const Quaternion steered = t.rotation() * Quaternion::AngleAxis(steerAngle, Vector3::up());
    const Vector3 n = hit_.normal;
    const Vector3 forward = alongPlane(steered * Vector3::forward(), n);
    Vector3 side = steered * Vector3::right();
    side = alongPlane(side - forward * Vector3::Dot(side, forward), n);
    hit_.forwardDir = forward;
    hit_.sidewaysDir = side;

    Rigidbody* ground = hit_.collider ? hit_.collider->attachedRigidbody() : nullptr;
    Vector3 v = body.getPointVelocity(hit_.point);
    if (ground) v -= ground->getPointVelocity(hit_.point);
    const float vx = Vector3::Dot(v, forward);
    const float vy = Vector3::Dot(v, side);
    const float r = std::max(1e-3f, radius);
    const float i = inertia();
    const bool locked = brakeTorque > 0 && angularVelocity_ == 0;

    // Along the wheel: the tyre drags the ground and the wheel's rim towards the same speed,
    // never past it within one step, and never harder than the friction curve allows.
    const float surface = angularVelocity_ * r;
    const float slipSpeed = surface - vx;
    const float slipX = slipSpeed / std::max({std::fabs(surface), std::fabs(vx), kSlipFloorSpeed});
    const float massX = body.effectiveMassAt(hit_.point, forward) / static_cast<float>(share);
    float forceX = 0;
    if (massX > 0) {
        const float inverse = 1 / massX + (locked ? 0 : r * r / i);
        const float stop =
            (kRelaxation * slipSpeed - Vector3::Dot(g, forward) * dt) / (dt * inverse);
        forceX = limitTo(stop, forwardFriction.evaluate(slipX) * load);
        if (!locked) angularVelocity_ -= forceX * r * dt / i;
    }

    // Across the wheel: the tyre stops the sideways slide, within the friction curve.
    const float planar = std::sqrt(vx * vx + vy * vy);
    const float slipY = vy / std::max(planar, kSlipFloorSpeed);
    const float massY = body.effectiveMassAt(hit_.point, side) / static_cast<float>(share);
    float forceY = 0;
    if (massY > 0) {
        const float stop = -(kRelaxation * vy + Vector3::Dot(g, side) * dt) * massY / dt;
        forceY = limitTo(stop, sidewaysFriction.evaluate(slipY) * load);
    }

    const Vector3 tyre = forward * forceX + side * forceY;
    body.addForceAtPosition(tyre, hit_.point);
    if (ground) ground->addForceAtPosition(-tyre, hit_.point);
    hit_.forwardSlip = slipX;
    hit_.sidewaysSlip = slipY;
}

}  // namespace eng

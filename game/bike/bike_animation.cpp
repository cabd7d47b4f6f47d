#include "game/bike/bike_animation.h"

#include "engine/anim/animator.h"
#include "engine/anim/avatar_ik_goal.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/math_helpers.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"

using eng::AvatarIKGoal;
using eng::Vector3;
namespace math = eng::math;

TJ_REGISTER_COMPONENT(BikeAnimation);

void BikeAnimation::IKPointsClass::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, rightHand);
    TJ_FIELD(v, leftHand);
    TJ_FIELD(v, rightFoot);
    TJ_FIELD(v, leftFoot);
}

void BikeAnimation::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, animator);
    TJ_FIELD(v, ikActive);
    TJ_FIELD(v, RestTime);
    TJ_FIELD(v, IKPoints);
    TJ_FIELD(v, myBike);
    TJ_FIELD(v, player);
    TJ_FIELD(v, eventPoint);
    TJ_FIELD(v, crashSound);
    TJ_FIELD(v, bikeRigidbody);
    TJ_FIELD(v, BikeScript);
    TJ_FIELD(v, myPosition);
    TJ_FIELD(v, myRotation);
    TJ_FIELD(v, timer);
    TJ_FIELD(v, steer);
    TJ_FIELD(v, speed);
    TJ_FIELD(v, groundedTime);
    TJ_FIELD(v, grounded);
}

void BikeAnimation::awake() {
    if (myBike) {
        BikeScript = myBike->getComponent<BikeControl>();
        bikeRigidbody = myBike->getComponent<eng::Rigidbody>();
    }
    if (!player) return;
    animator = player->getComponent<eng::Animator>();
    myPosition = player->localPosition();
    myRotation = player->localRotation();
    // The rider starts inert: a live ragdoll inside the bike would push the bike about in any
    // physics step that runs before the first frame's recovery switches it off.
    DisableRagdoll(false);
    ignoreBikeCollisions();
    if (animator) animator->addIKPass(*this, [this](eng::Animator& rider) { pinLimbs(rider); });
}

void BikeAnimation::ignoreBikeCollisions() {
    if (!bikeRigidbody) return;
    // The rider's legs sit inside the bike's collision box: a ragdoll switched on there would
    // throw the two apart at the crash.
    for (eng::Rigidbody* body : player->gameObject().getComponentsInChildren<eng::Rigidbody>(true))
        eng::Physics::ignoreCollision(*body, *bikeRigidbody);
}

void BikeAnimation::DisableRagdoll(bool active) {
    if (player) switchRagdoll(player->gameObject(), active);
    ragdollOn_ = active;
}

void BikeAnimation::switchRagdoll(const eng::GameObject& rider, bool on) {
    for (eng::Rigidbody* body : rider.getComponentsInChildren<eng::Rigidbody>(true))
        if (body->isKinematic() == on) body->setIsKinematic(!on);
    for (eng::Collider* collider : rider.getComponentsInChildren<eng::Collider>(true))
        if (collider->enabled() != on) collider->setEnabled(on);
}

void BikeAnimation::update() {
    if (!BikeScript || !player) return;
    const float dt = eng::Time::deltaTime();
    if (timer != 0) timer = math::MoveTowards(timer, 0, dt);
    // The speed is tested first only to spare the ray on every slow frame.
    if (BikeScript->speed > kCrashSpeed && probeHitsObstacle()) throwRiderOff();
    if (timer == 0) putRiderBack();
    if (animator && animator->enabled()) updateAnimatorParameters(dt);
}

bool BikeAnimation::probeHitsObstacle() const {
    if (!eventPoint) return false;
    Vector3 direction = BikeScript->grounded
                            ? eventPoint->forward()
                            : eventPoint->transformDirection(Vector3(0, -0.25f, 1));
    eng::RaycastHit hit;
    if (!eng::Physics::raycast(eventPoint->position(), direction, kProbeLength, &hit)) return false;
    eng::Transform* struck = hit.transform();
    return struck && &struck->root() != &transform().root();
}

void BikeAnimation::throwRiderOff() {
    if (player->parent()) {
        if (crashSound) crashSound->play();
        player->setParent(nullptr);
    }
    DisableRagdoll(true);
    // The rider leaves with the bike's momentum instead of dropping dead where they sat.
    if (bikeRigidbody)
        for (eng::Rigidbody* body :
             player->gameObject().getComponentsInChildren<eng::Rigidbody>(true))
            body->setVelocity(bikeRigidbody->velocity());
    if (animator) animator->setEnabled(false);
    BikeScript->crash = true;
    timer = RestTime;
}

void BikeAnimation::putRiderBack() {
    if (animator) animator->setEnabled(true);
    // Runs every frame of riding; the rider's parts are only walked when the ragdoll was on.
    if (ragdollOn_) DisableRagdoll(false);
    eng::Transform* mount = BikeScript->bikeSetting.MainBody.get();
    if (player->parent() != mount) player->setParent(mount, false);
    player->setLocalPosition(myPosition);
    player->setLocalRotation(myRotation);
    if (!BikeScript->crash) return;
    if (bikeRigidbody) {
        bikeRigidbody->addForce(Vector3(0, 10000, 0), eng::ForceMode::Force);
        bikeRigidbody->moveRotation(eng::Quaternion::Euler(0, transform().eulerAngles().y, 0));
    }
    BikeScript->crash = false;
}

void BikeAnimation::updateAnimatorParameters(float dt) {
    const BikeControl& bike = *BikeScript;
    if (bike.speed > 50 && grounded)
        steer = bike.steer;
    else
        steer = math::MoveTowards(steer, 0, dt * 10);
    if (bike.grounded) {
        grounded = true;
        groundedTime = 2;
    } else {
        groundedTime = math::MoveTowards(groundedTime, 0, dt * 10);
        if (groundedTime == 0) grounded = false;
    }
    speed = bike.gearbox.currentGear <= 0 && bike.drivetrain.Backward ? -bike.speed : bike.speed;
    animator->setFloat(AnimatorParameters::Speed, speed);
    animator->setFloat(AnimatorParameters::Right, steer);
    animator->setBool(AnimatorParameters::Grounded, grounded);
}

namespace {

/// Pins a limb on a point of the bike, or releases it to the animation when the point is
/// missing or not wanted this frame: the animator keeps goals from frame to frame, so a goal
/// left at full weight would hold the limb where it was last pinned.
void pin(eng::Animator& rider, AvatarIKGoal goal, const eng::Ref<eng::Transform>& point,
         bool wanted) {
    if (!point || !wanted) {
        rider.setIKPositionWeight(goal, 0);
        rider.setIKRotationWeight(goal, 0);
        return;
    }
    rider.setIKPositionWeight(goal, 1);
    rider.setIKRotationWeight(goal, 1);
    rider.setIKPosition(goal, point->position());
    rider.setIKRotation(goal, point->rotation());
}

}  // namespace

void BikeAnimation::pinLimbs(eng::Animator& rider) {
    if (!ikActive) {
        rider.setIKPositionWeight(AvatarIKGoal::RightHand, 0);
        rider.setIKRotationWeight(AvatarIKGoal::RightHand, 0);
        return;
    }
    const bool forwards = speed > -1;  // reversing: only the left hand stays on the bar
    const bool fast = BikeScript && BikeScript->speed > 30;
    pin(rider, AvatarIKGoal::LeftHand, IKPoints.leftHand, true);
    pin(rider, AvatarIKGoal::RightHand, IKPoints.rightHand, forwards);
    pin(rider, AvatarIKGoal::RightFoot, IKPoints.rightFoot, forwards);
    // Below speed 30 the left foot follows the animation, down towards the ground.
    pin(rider, AvatarIKGoal::LeftFoot, IKPoints.leftFoot, forwards && fast);
}

/*
 * Runs inside the animator as a pose solver that awake registers. Each run puts the bones back to
 * the rest values saved in awake, bends the trunk from the animator's parameters, then solves the
 * four limbs against the animator's goals. The order matters: turning a trunk bone moves what
 * hangs from it, so the limbs come last, and footDown may then move the left leg once more.
 */
#include "game/bike/procedural_rider.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"
#include "game/bike/bike_animation.h"
#include "game/state/game_keys.h"

using eng::AvatarIKGoal;
using eng::Quaternion;
using eng::Transform;
using eng::Vector3;
namespace math = eng::math;

TJ_REGISTER_COMPONENT(ProceduralRider);

void ProceduralRider::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, hips);
    TJ_FIELD(v, spine);
    TJ_FIELD(v, head);
    TJ_FIELD(v, leftUpperArm);
    TJ_FIELD(v, leftForearm);
    TJ_FIELD(v, leftHand);
    TJ_FIELD(v, rightUpperArm);
    TJ_FIELD(v, rightForearm);
    TJ_FIELD(v, rightHand);
    TJ_FIELD(v, leftThigh);
    TJ_FIELD(v, leftShin);
    TJ_FIELD(v, leftFoot);
    TJ_FIELD(v, rightThigh);
    TJ_FIELD(v, rightShin);
    TJ_FIELD(v, rightFoot);
    TJ_FIELD(v, tuckAngle);
    TJ_FIELD(v, tuckSpeed);
    TJ_FIELD(v, steerLean);
    TJ_FIELD(v, standHeight);
    TJ_FIELD(v, footDownSpeed);
}

void ProceduralRider::awake() {
    // A rider starts seated: its ragdoll stays inert until a crash throws it off, so that its
    // colliders never push the bike it sits on.
    BikeAnimation::switchRagdoll(gameObject(), false);
    // Unassigned bones are skipped. Rest values are read before the solver is registered, so no
    // pose made here can get into them.
    for (const auto* bone : {&hips, &spine, &head, &leftUpperArm, &leftForearm, &leftHand,
                             &rightUpperArm, &rightForearm, &rightHand, &leftThigh, &leftShin,
                             &leftFoot, &rightThigh, &rightShin, &rightFoot})
        if (*bone) bones_.push_back({*bone, (*bone)->localRotation()});
    if (hips) hipsRest_ = hips->localPosition();
    // A local position is the offset from the parent, so with the shin under the thigh and the
    // foot under the shin, the two lengths add up to the outstretched leg.
    if (leftShin && leftFoot)
        leftLegLength_ =
            leftShin->localPosition().magnitude() + leftFoot->localPosition().magnitude();
    if (auto* animator = getComponent<eng::Animator>())
        animator->addPoseSolver(*this, [this](eng::Animator& a) { pose(a); });
}

Vector3 ProceduralRider::upperBodyAngles(float speed, float right, bool grounded) const {
    // Forward and reverse speed tuck alike. With the defaults, speed 60 gives 0.5 and a pitch of
    // 10 degrees, while in the air the pitch is -10 at any speed. A tuckSpeed of 0 or less means
    // full tuck and skips the division.
    float tuck = tuckSpeed > 0 ? math::Clamp01(std::fabs(speed) / tuckSpeed) : 1.0f;
    float pitch = grounded ? tuckAngle * tuck : -tuckAngle * 0.5f;
    return Vector3(pitch, 0, -math::Clamp(right, -1.0f, 1.0f) * steerLean);
}

// Rotations are restored for each saved bone; the hips also get their position back, since pose
// lifts them in the air.
void ProceduralRider::restorePose() {
    for (const Bone& b : bones_)
        if (b.bone) b.bone->setLocalRotation(b.rest);
    if (hips) hips->setLocalPosition(hipsRest_);
}

void ProceduralRider::pose(eng::Animator& animator) {
    restorePose();
    const float speed = animator.getFloat(AnimatorParameters::Speed);
    const bool grounded = animator.getBool(AnimatorParameters::Grounded);
    Vector3 angles = upperBodyAngles(speed, animator.getFloat(AnimatorParameters::Right), grounded);
    if (hips && !grounded) hips->setLocalPosition(hipsRest_ + Vector3(0, standHeight, 0));
    if (spine) spine->setLocalRotation(spine->localRotation() * Quaternion::Euler(angles));
    // The head keeps looking ahead while the back bends.
    if (head)
        head->setLocalRotation(head->localRotation() * Quaternion::Euler(-angles.x * 0.7f, 0, 0));

    // Elbows bend outwards, down and back from the hands; knees forwards and up from the feet.
    const Quaternion facing = transform().rotation();
    reach(animator, AvatarIKGoal::LeftHand, leftUpperArm.get(), leftForearm.get(), leftHand.get(),
          facing * Vector3(-0.3f, -0.3f, -0.35f));
    reach(animator, AvatarIKGoal::RightHand, rightUpperArm.get(), rightForearm.get(),
          rightHand.get(), facing * Vector3(0.3f, -0.3f, -0.35f));
    reach(animator, AvatarIKGoal::LeftFoot, leftThigh.get(), leftShin.get(), leftFoot.get(),
          facing * Vector3(-0.2f, 0.3f, 0.6f));
    reach(animator, AvatarIKGoal::RightFoot, rightThigh.get(), rightShin.get(), rightFoot.get(),
          facing * Vector3(0.2f, 0.3f, 0.6f));
    // A weight below 1 means the goal does not fully hold the left foot; only then may it be put
    // down.
    if (grounded && animator.getIKPositionWeight(AvatarIKGoal::LeftFoot) < 1)
        footDown(speed, facing);
}

void ProceduralRider::reach(eng::Animator& animator, AvatarIKGoal goal, Transform* upper,
                            Transform* lower, Transform* end, Vector3 bendOffset) {
    if (!upper || !lower || !end) return;
    float weight = animator.getIKPositionWeight(goal);
    if (weight > 0) {
        // The bend hint is placed relative to the target in world space; the caller has already
        // turned the offset by facing.
        Vector3 target = animator.getIKPosition(goal);
        eng::TwoBoneIK::solve(*upper, *lower, *end, target, target + bendOffset, weight);
    }
    // Solving the position turns the bones above the end, which turns the end too, so its own
    // rotation is blended in afterwards.
    float turn = animator.getIKRotationWeight(goal);
    if (turn > 0)
        end->setRotation(Quaternion::Slerp(end->rotation(), animator.getIKRotation(goal), turn));
}

void ProceduralRider::footDown(float speed, Quaternion facing) {
    if (!leftThigh || !leftShin || !leftFoot || footDownSpeed <= 0) return;
    // Fades out with speed: at the default 30, speed 15 pulls at half weight, and 30 or more
    // leaves the leg alone.
    float down = 1 - math::Clamp01(std::fabs(speed) / footDownSpeed);
    if (down <= 0) return;
    // Straight down from the hip and a little out to the side: where the ground is when the
    // bike stands upright.
    Vector3 ground =
        leftThigh->position() + facing * Vector3(-0.25f, -leftLegLength_ * 0.97f, 0.1f);
    eng::TwoBoneIK::solve(*leftThigh, *leftShin, *leftFoot, ground,
                          ground + facing * Vector3(-0.2f, 0.3f, 0.6f), down);
}

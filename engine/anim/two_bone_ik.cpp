/*
 * Poses a chain of three transforms so that its end reaches for a target, by turning the root and
 * the middle joint only. It works out where the middle joint must lie from the two bone lengths,
 * swings the root to put it there, then swings the middle joint to bring the end to the goal. A
 * weight below 1 blends back towards the pose found on entry.
 */
#include "engine/anim/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace eng {

namespace {

constexpr float kTiny = 1e-5f;

// A unit vector square to dir, towards hint where it can, else towards fallback.
Vector3 bendDirection(Vector3 dir, Vector3 hint, Vector3 fallback) {
    // A candidate almost parallel to dir leaves no usable projection and is passed over. A unit
    // dir cannot be parallel to both up and right, so one of them serves.
    for (Vector3 v : {hint, fallback, Vector3::up(), Vector3::right()}) {
        Vector3 square = Vector3::ProjectOnPlane(v, dir);
        if (square.sqrMagnitude() > kTiny) return square.normalized();
    }
    return Vector3::forward();
}

}  // namespace

void TwoBoneIK::solve(Transform& root, Transform& mid, Transform& end, Vector3 target, Vector3 hint,
                      float weight) {
    weight = std::clamp(weight, 0.0f, 1.0f);
    if (weight <= 0 || &mid == &root || &end == &mid || !mid.isChildOf(root) || !end.isChildOf(mid))
        return;
    const Vector3 a = root.position();
    const Vector3 b = mid.position();
    const Vector3 c = end.position();
    const float upper = Vector3::Distance(a, b);
    const float lower = Vector3::Distance(b, c);
    const Vector3 toTarget = target - a;
    const float distance = toTarget.magnitude();
    if (upper < kTiny || lower < kTiny || distance < kTiny) return;

    const Vector3 dir = toTarget / distance;
    // Bones of 0.4 and 0.3 reach from 0.1 to 0.7; a target at 0.9 gives 0.7, a straight limb
    // pointing at it.
    const float reach = std::clamp(distance, std::fabs(upper - lower), upper + lower);
    // Law of cosines: the angle at the root between the target line and the upper bone.
    const float cosRoot = std::clamp(
        (upper * upper + reach * reach - lower * lower) / (2 * upper * reach), -1.0f, 1.0f);
    // With those bones and a target at 0.5, the cosine is 0.8 and the sine 0.6, so the joint lies
    // 0.32 along the line and 0.24 off it.
    const float sinRoot = std::sqrt(1 - cosRoot * cosRoot);
    const Vector3 bend = bendDirection(dir, hint - a, b - a);
    const Vector3 midGoal = a + dir * (upper * cosRoot) + bend * (upper * sinRoot);
    const Vector3 endGoal = a + dir * reach;

    const Quaternion rootBefore = root.localRotation();
    const Quaternion midBefore = mid.localRotation();
    root.setRotation(Quaternion::FromToRotation(b - a, midGoal - a) * root.rotation());
    // Turning the root has moved the joint and the end, so both are read afresh.
    const Vector3 midNow = mid.position();
    mid.setRotation(Quaternion::FromToRotation(end.position() - midNow, endGoal - midNow) *
                    mid.rotation());
    if (weight < 1) {
        root.setLocalRotation(Quaternion::Slerp(rootBefore, root.localRotation(), weight));
        mid.setLocalRotation(Quaternion::Slerp(midBefore, mid.localRotation(), weight));
    }
}

}  // namespace eng

#pragma once
#include <vector>

#include "engine/anim/avatar_ik_goal.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"

namespace eng {
class Animator;
class FieldVisitor;
class Transform;
}  // namespace eng

/// Poses the rider built of primitives from the animator on its object, once per frame after
/// the animator's goals are set: the upper body tucks with "speed" and leans with "right", the
/// rider rises off the seat while not "grounded", and each hand and foot reaches for its goal
/// by the goal's weight (two-bone inverse kinematics). A left foot left to the animation goes
/// down towards the ground while the bike is slow. Every bone starts each frame from the pose
/// it had at creation, so nothing accumulates.
class ProceduralRider : public eng::Component {
  public:
    eng::Ref<eng::Transform> hips;
    eng::Ref<eng::Transform> spine;
    eng::Ref<eng::Transform> head;
    eng::Ref<eng::Transform> leftUpperArm, leftForearm, leftHand;
    eng::Ref<eng::Transform> rightUpperArm, rightForearm, rightHand;
    eng::Ref<eng::Transform> leftThigh, leftShin, leftFoot;
    eng::Ref<eng::Transform> rightThigh, rightShin, rightFoot;
    /// Extra forward lean of the upper body at full tuck, degrees.
    float tuckAngle = 20;
    /// Speed (world units per second) at which the rider is fully tucked.
    float tuckSpeed = 120;
    /// Sideways lean of the upper body at full steering, degrees.
    float steerLean = 12;
    /// How far the hips rise off the seat in the airborne pose, local units.
    float standHeight = 0.12f;
    /// Below this speed a free left foot reaches for the ground.
    float footDownSpeed = 30;

    /// The upper body's pitch (forward lean, degrees) and roll for a signed speed, a steering
    /// value -1..1 and the grounded flag, on top of the pose at creation.
    eng::Vector3 upperBodyAngles(float speed, float right, bool grounded) const;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;

  private:
    struct Bone {
        eng::Ref<eng::Transform> bone;
        eng::Quaternion rest;
    };
    void pose(eng::Animator& animator);
    void restorePose();
    void reach(eng::Animator& animator, eng::AvatarIKGoal goal, eng::Transform* upper,
               eng::Transform* lower, eng::Transform* end, eng::Vector3 bendOffset);
    void footDown(float speed, eng::Quaternion facing);

    std::vector<Bone> bones_;
    eng::Vector3 hipsRest_;
    float leftLegLength_ = 0;
};

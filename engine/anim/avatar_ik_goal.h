#pragma once

namespace eng {

/// The limbs an animator can pin with inverse kinematics.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

inline constexpr int kAvatarIKGoalCount = 4;

}  // namespace eng

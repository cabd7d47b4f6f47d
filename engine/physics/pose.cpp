/*
 * Blends position and rotation separately, for drawing between two physics steps.
 */
#include "engine/physics/pose.h"

namespace eng {

Pose Pose::Lerp(const Pose& a, const Pose& b, float t) {
    return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t)};
}

}  // namespace eng

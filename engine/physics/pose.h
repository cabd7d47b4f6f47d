#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

/// A world position and rotation.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    /// Linear interpolation of the position and spherical interpolation of the rotation,
    /// t clamped to 0..1.
    static Pose Lerp(const Pose& a, const Pose& b, float t);
};

}  // namespace eng

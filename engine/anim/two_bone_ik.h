#pragma once
#include "engine/math/vector3.h"

namespace eng {

class Transform;

/// Inverse kinematics for a limb of two bones (upper arm and forearm, thigh and shin).
class TwoBoneIK {
  public:
    /// Turns root (shoulder, hip) and mid (elbow, knee) so that end (wrist, ankle) reaches the
    /// world point target, bending mid towards the world point hint. A target out of reach
    /// leaves the limb straight and pointing at it; one closer than the bones allow folds it
    /// as far as they go. weight 0..1 blends from the current pose (0) to the solved one (1).
    /// mid must be below root and end below mid in the hierarchy; otherwise nothing moves.
    /// Only the rotations of root and mid change.
    static void solve(Transform& root, Transform& mid, Transform& end, Vector3 target, Vector3 hint,
                      float weight = 1);
};

}  // namespace eng

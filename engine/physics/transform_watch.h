#pragma once
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class Transform;

/// Notices whether a transform's pose relative to an ancestor (or to the world) has changed
/// since the last capture, by comparing the local values along the parent chain. That is much
/// cheaper than recomputing world poses of hundreds of static colliders every step.
class TransformWatch {
  public:
    /// Remembers the chain from t up to, but not including, stopAt (nullptr: to the root).
    void capture(const Transform& t, const Transform* stopAt = nullptr);
    /// True when any local pose or parent along the remembered chain differs now.
    bool changed() const;

  private:
    struct Link {
        const Transform* transform;
        const Transform* parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Link> links_;
};

}  // namespace eng

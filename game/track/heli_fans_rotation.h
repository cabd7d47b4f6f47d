#pragma once
#include <cstdint>

#include "engine/core/component.h"

/// Turns its object about one of its own axes at a constant speed, every physics step:
/// helicopter fans, and the rig that carries the finish camera (switched on at the finish).
class HeliFansRotation : public eng::Component {
  public:
    /// Degrees per second.
    std::int32_t speed = 0;
    /// The axis: only the first one set counts, in the order x, y, z.
    bool x = false;
    bool y = false;
    bool z = false;
    // Scene files may also set "enabled": false.

    void reflect(eng::FieldVisitor& v) override;
    void fixedUpdate() override;
};

#pragma once
#include <array>
#include <string_view>

namespace eng {

/// The easing curves of the tween kit: how a tween's progress over its time is shaped.
enum class Ease {
    /// Constant speed.
    Linear,
    /// Starts slowly and speeds up (quadratic).
    InQuad,
    /// Starts fast and slows down to a stop (quadratic).
    OutQuad,
    /// Speeds up through the first half and slows down through the second (quadratic); the
    /// kit's default.
    InOutQuad,
};

inline std::array<std::string_view, 4> enumNames(Ease) {
    return {"Linear", "InQuad", "OutQuad", "InOutQuad"};
}

/// The eased progress for a progress t through the tween's time: 0 at t = 0 and 1 at t = 1
/// exactly; t is clamped to 0..1.
float evaluateEase(Ease ease, float t);

}  // namespace eng

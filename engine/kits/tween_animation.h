#pragma once
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/kits/ease.h"
#include "engine/kits/tween.h"
#include "engine/kits/tween_handle.h"
#include "engine/math/vector3.h"

namespace eng {

/// The value of its object that a TweenAnimation animates.
enum class TweenProperty {
    /// World position.
    Position,
    LocalPosition,
    LocalScale,
    /// Local Euler angles in degrees, turned through every angle between from and to (0 to 360
    /// is a whole turn).
    LocalRotation,
    /// The anchored position of the object's RectTransform (x and y of from and to).
    AnchoredPosition,
};

inline std::array<std::string_view, 5> enumNames(TweenProperty) {
    return {"Position", "LocalPosition", "LocalScale", "LocalRotation", "AnchoredPosition"};
}

/// A tween configured on an object in the scene: animates one value of its object from `from`
/// to `to`. Switching it on (with its object active) plays it when playOnEnable is set;
/// switching it off stops it where it is. Play restarts it from `from`.
class TweenAnimation : public Component {
  public:
    TweenProperty property = TweenProperty::LocalPosition;
    Vector3 from;
    Vector3 to;
    /// Seconds from `from` to `to`.
    float duration = 1;
    /// Seconds it holds at `from` before it moves.
    float delay = 0;
    Ease ease = Ease::InOutQuad;
    TweenLoop loop = TweenLoop::Once;
    bool playOnEnable = true;
    /// Plays on unscaled time, so a time scale of 0 does not hold it.
    bool unscaledTime = false;

    /// Puts the value at `from` and plays the tween from there. Does nothing while the
    /// component is switched off or its object inactive.
    void Play();
    /// Stops the tween; the value stays where it is.
    void Stop();
    bool isPlaying() const { return !tween_.done(); }

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

  private:
    /// Sets the animated value at eased progress t (1: exactly `to`).
    void apply(float t);
    /// False, with a warning, when the fields cannot play.
    bool playable() const;

    TweenHandle tween_;
};

}  // namespace eng

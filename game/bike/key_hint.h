#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class CanvasGroup;
class FieldVisitor;
}  // namespace eng

/// The ride's key hint on the canvas: its object shows for the first showSeconds of a ride,
/// fades out over fadeSeconds through the canvas group on the object, then switches off. The
/// hint's texts are the object's own children, set in the scene.
class KeyHint : public eng::Component {
  public:
    /// Seconds at full strength, from the start of the ride.
    float showSeconds = 8;
    /// Seconds of fading out after that.
    float fadeSeconds = 1.5f;
    /// Seconds the hint has been up (scaled time: a paused ride holds it).
    float shownFor = 0;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;

  private:
    eng::Ref<eng::CanvasGroup> group_;
};

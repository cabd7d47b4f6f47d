#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

/// Writes a loading screen's percentage ("Loading :57%") from its slider every frame.
class LoadingText : public eng::Component {
  public:
    eng::Ref<eng::Text> LoadingTextObj;
    /// Loading progress, 0 to 1.
    eng::Ref<eng::Slider> ImageForCalculation;
    /// The percentage last shown.
    int LoadingInt = 0;

    void reflect(eng::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;
};

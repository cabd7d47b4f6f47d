#pragma once
#include "engine/core/component.h"

namespace eng {

/// Shows the progress of the asynchronous scene load under way on the slider of its object,
/// every frame: 0 while none has started, up to 1 as the next scene is made ready.
class LoadProgressSlider : public Component {
  public:
    void update() override;
};

}  // namespace eng

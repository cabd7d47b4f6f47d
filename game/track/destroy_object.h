#pragma once
#include "engine/core/component.h"

/// Removes a short-lived effect object 2 seconds (scaled) after each time it becomes active.
class DestroyObject : public eng::Component {
  public:
    static constexpr float kLifetime = 2.0f;

    void onEnable() override;
    /// Destroys the component's object.
    void DestroyNow();
};

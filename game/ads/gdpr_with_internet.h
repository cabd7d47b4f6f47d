#pragma once
#include "engine/core/component.h"

/// An object that stays with the game across scenes until the device has been online once,
/// then switches itself off for good.
class GdprWithInternet : public eng::Component {
  public:
    void awake() override;
    void update() override;

  private:
    /// Whether the device is online; says so in the log when it goes offline (once per change,
    /// not every frame).
    bool online();

    bool wasOnline_ = true;
};

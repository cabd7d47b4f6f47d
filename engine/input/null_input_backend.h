#pragma once
#include "engine/input/input_backend.h"

namespace eng {

/// A back-end without devices: nothing arrives from it, and what the game asks of the devices
/// is only counted, so that headless runs and tests can see it.
class NullInputBackend : public InputBackend {
  public:
    void pollEvents(InputSystem& input) override;
    void rumble() override;
    void setScreenSleepAllowed(bool allowed) override;

    int rumbleCount() const { return rumbleCount_; }
    bool screenSleepAllowed() const { return screenSleepAllowed_; }

  private:
    int rumbleCount_ = 0;
    bool screenSleepAllowed_ = true;
};

}  // namespace eng

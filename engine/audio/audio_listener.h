#pragma once
#include "engine/core/component.h"

namespace eng {

/// The ears of the scene, normally on the active camera. Placed sounds are heard from the
/// most recently enabled listener; without one they are heard from the world origin.
class AudioListener : public Component {
  public:
    ~AudioListener() override;

    /// The listener sounds are heard from, or nullptr.
    static AudioListener* active();

    void onEnable() override;
    void onDisable() override;
    /// Hands the listener's pose to the sound device after the frame's movement.
    void lateUpdate() override;
};

}  // namespace eng

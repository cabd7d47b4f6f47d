#pragma once
#include <cstdint>

namespace eng {

/// The clocks of the current engine. Scaled time follows the time scale; unscaled time is the
/// frame time as measured (or fixed, headless).
class Time {
  public:
    /// Scaled seconds of this frame; inside a fixed step, the fixed step (0.02 s).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    /// Sets the time scale; negative values are taken as 0.
    static void setTimeScale(float scale);
    /// Scaled seconds since the engine started; inside a fixed step, the time of that step.
    static float time();
    /// Unscaled seconds since the engine started.
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    /// Scaled seconds since the active scene was loaded.
    static float timeSinceLevelLoad();
    /// Frames begun since the engine started (the first frame is 1).
    static std::int64_t frameCount();
    /// Longest scaled frame time a single frame may add (default 1/3 s).
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static bool inFixedStep();
};

/// The clock values behind Time, owned by the engine.
struct TimeState {
    static constexpr float kFixedStep = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double scaledTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;
    std::int64_t frameCount = 0;
    std::int64_t fixedSteps = 0;
    bool inFixedStep = false;
};

}  // namespace eng

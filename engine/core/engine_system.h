#pragma once

namespace eng {

class Scene;

/// A platform back-end that takes part in the frame (physics, input, rendering, audio).
/// The engine calls each hook on every system in the order they were added.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// After the components' fixed-step callbacks, once per fixed step.
    virtual void fixedStep(float /*dt*/) {}
    /// Once per frame after the fixed steps (input is sampled here).
    virtual void beginFrame() {}
    /// After the after-update callbacks: drawing.
    virtual void render() {}
    /// At the very end of the frame, after destruction and scene loads.
    virtual void endFrame() {}
    /// Just before a scene's objects are destroyed by a load.
    virtual void sceneUnloading(Scene&) {}
};

}  // namespace eng

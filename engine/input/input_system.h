#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/button_state.h"
#include "engine/input/controller_state.h"
#include "engine/input/input_backend.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/input/touch.h"
#include "engine/input/virtual_controls.h"
#include "engine/math/vector2.h"

namespace eng {

/// Everything the player presses, sampled once per frame. Devices (keyboard, mouse, touch,
/// controllers) feed it between frames: from the back-end in a window (pollDevices), directly
/// in tests; on-screen widgets, scripts and the autopilot feed its virtual controls. At the start
/// of each frame it applies the due scripted changes and latches what changed since the last
/// frame, so "pressed this frame" holds for exactly one frame.
///
/// The merged controls (read through ControlsKit):
///   "Horizontal", "Vertical"  -1..1; the strongest of the keyboard (arrows and WASD), the
///                             controllers and the virtual axis of that name
///   "Jump"                    held while Space, a controller's A or the virtual "Jump" is held
///   keys                      held while the keyboard, a controller button standing for the
///                             key (see ControllerState) or the virtual key is held
/// Keyboard axes ramp towards their key's direction at keyboardAxisRate() units per second and
/// fall back to 0 at the same rate; pressing the opposite direction snaps through 0 first.
class InputSystem : public EngineSystem {
  public:
    using ClickHandler = ScriptedInput::ClickHandler;

    InputSystem();
    ~InputSystem() override;

    /// The input system of the current engine.
    static InputSystem& current();

    // Devices.
    /// Switches to these devices (nullptr: the null back-end), closing the previous ones, and
    /// hands them the device services: Device::vibrate rumbles through them and screen sleep
    /// follows Device::setScreenSleepAllowed.
    void setBackend(std::unique_ptr<InputBackend> backend);
    /// Takes the device changes since the last call from the back-end (the null back-end until
    /// setBackend); call between frames.
    void pollDevices() { backend_->pollEvents(*this); }
    void setKey(Key key, bool held);
    /// Lets go of every key and mouse button (the window lost the focus).
    void releaseDevices();
    /// Window pixels, origin at the top left, y downwards.
    void setMousePosition(Vector2 pixels) { mousePosition_ = pixels; }
    /// 0 left, 1 right, 2 middle.
    void setMouseButton(int button, bool held);
    void touchBegan(long long id, Vector2 pixels);
    void touchMoved(long long id, Vector2 pixels);
    void touchEnded(long long id, Vector2 pixels, bool canceled = false);
    /// The controller with this id, created on first use.
    ControllerState& controller(int id) { return controllers_[id]; }
    void removeController(int id) { controllers_.erase(id); }
    /// On-screen widgets, scripts and the autopilot set these.
    VirtualControls& virtualControls() { return virtual_; }

    // Scripted input.
    void setScript(ScriptedInput script) { script_ = std::move(script); }
    const ScriptedInput* script() const { return script_ ? &*script_ : nullptr; }
    /// What a scripted Click calls: the app wires it to the user interface.
    void setClickHandler(ClickHandler handler) { click_ = std::move(handler); }

    /// Units per second at which keyboard axes move; 0 (or less) makes them jump at once.
    void setKeyboardAxisRate(float unitsPerSecond) { keyboardAxisRate_ = unitsPerSecond; }
    float keyboardAxisRate() const { return keyboardAxisRate_; }

    /// Samples the frame: applies scripted changes due at nowSeconds (unscaled seconds since
    /// the start), latches the changes since the last frame, moves the keyboard axes by
    /// frameSeconds. beginFrame() calls it with the engine's unscaled clock.
    void sample(double nowSeconds, float frameSeconds);
    void beginFrame() override;

    // The keyboard, mouse and touch alone.
    const ButtonState& keyboardKey(Key key) const { return keyboard_[index(key)]; }
    Vector2 mousePosition() const { return mousePosition_; }
    const ButtonState& mouseButton(int button) const;
    /// The fingers on the screen this frame.
    const std::vector<Touch>& touches() const { return touches_; }

    // The merged controls.
    /// -1..1; 0 with a warning (once per name) for an axis nothing provides.
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    bool key(Key key) const;
    bool keyDown(Key key) const;
    bool keyUp(Key key) const;
    /// A button of any controller went down since the previous frame.
    bool controllerButtonDown(ControllerButton button) const;
    /// The strongest push of the controllers' left sticks and d-pads, -1..1 each (y up).
    Vector2 controllerDirection() const;

  private:
    struct TouchTrack {
        Touch touch;
        bool began = false, moved = false, ended = false, canceled = false, reported = false;
    };
    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    TouchTrack* findTouch(long long id);
    void latchTouches();
    float rampKeyboardAxis(float value, Key negative, Key alternateNegative, Key positive,
                           Key alternatePositive, float frameSeconds) const;
    template <class Test>
    bool anySource(Key key, Test test) const;
    void warnOnce(std::string_view what, std::string_view name) const;

    std::array<ButtonState, kKeyCount> keyboard_{};
    Vector2 mousePosition_;
    std::array<ButtonState, 3> mouseButtons_{};
    std::vector<TouchTrack> touchTracks_;
    std::vector<Touch> touches_;
    std::map<int, ControllerState> controllers_;
    VirtualControls virtual_;
    std::optional<ScriptedInput> script_;
    ClickHandler click_;
    float keyboardAxisRate_ = 3;
    float keyboardHorizontal_ = 0;
    float keyboardVertical_ = 0;
    std::unique_ptr<InputBackend> backend_;
    bool handlesDevice_ = false;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace eng

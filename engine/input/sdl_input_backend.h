#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <functional>
#include <map>
#include <optional>

#include "engine/input/input_backend.h"
#include "engine/input/key.h"

namespace eng {

/// Input from a window's events: keys by the letter they type, the mouse (touch-made mouse
/// events are left out, touches come on their own), fingers in window pixels, and game
/// controllers through SDL's controller mapping. Owns the open controllers and their rumble,
/// and the screen saver.
class SdlInputBackend : public InputBackend {
  public:
    using EventHandler = std::function<void(const SDL_Event&)>;
    /// Calls the handler with every pending event; in the game, the window's pollEvents, so
    /// that the window sees its own close, resize and fullscreen events first.
    using EventPump = std::function<void(const EventHandler&)>;

    /// Opens the game controllers attached now; later ones open when they are plugged in.
    explicit SdlInputBackend(EventPump pump);
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void pollEvents(InputSystem& input) override;
    void rumble() override;
    void setScreenSleepAllowed(bool allowed) override;

    /// Takes one event (keys, mouse, touch, controllers, focus); others are ignored.
    void handle(const SDL_Event& event, InputSystem& input);
    /// The key of an SDL key code, if the game knows it.
    static std::optional<Key> keyFor(SDL_Keycode code);

  private:
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id, InputSystem& input);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, InputSystem& input);
    void handleWindow(const SDL_WindowEvent& window, InputSystem& input);

    EventPump pump_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool controllersStarted_ = false;
    int windowWidth_ = 1280;
    int windowHeight_ = 720;
};

}  // namespace eng

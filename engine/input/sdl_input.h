#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include <map>
#include <optional>

#include "engine/input/key.h"

namespace eng {

class InputSystem;

/// Turns window events into input: keys by the letter they type, the mouse (touch-made mouse
/// events are left out, touches come on their own), fingers in window pixels, and game
/// controllers through SDL's controller mapping. Owns the open controllers and their rumble.
/// Engine-internal: only input_system.cpp includes this header.
class SdlInput {
  public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event, InputSystem& input);
    /// Opens the attached controllers and installs the vibration and screen-sleep handlers.
    void connect();
    /// One short rumble on every open controller.
    void rumble();

    /// The key of an SDL key code, if the game knows it.
    static std::optional<Key> keyFor(SDL_Keycode code);

  private:
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id, InputSystem& input);
    void handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type, InputSystem& input);
    void handleWindow(const SDL_WindowEvent& window, InputSystem& input);

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    bool connected_ = false;
    int windowWidth_ = 1280;
    int windowHeight_ = 720;
};

}  // namespace eng

/*
 * Translates SDL events into calls on the input system. Polling runs the pump given at
 * construction, and each event it delivers is sorted by type and passed on as a key, mouse, finger
 * or controller change. Open controllers are kept by SDL instance id, the same id the input system
 * stores their state under, so plugging, unplugging and button events all meet on one number.
 * Window events keep a size for scaling fingers and release held input when the focus goes.
 */
#include "engine/input/sdl_input_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// Used for both motors; 0xC000 of a possible 0xFFFF is about three quarters of full strength.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMilliseconds = 400;

struct KeyCode {
    SDL_Keycode code;
    Key key;
};
constexpr KeyCode kKeyCodes[] = {
    {SDLK_SPACE, Key::Space},       {SDLK_RETURN, Key::Return},
    {SDLK_KP_ENTER, Key::Return},   {SDLK_ESCAPE, Key::Escape},
    {SDLK_TAB, Key::Tab},           {SDLK_BACKSPACE, Key::Backspace},
    {SDLK_LSHIFT, Key::LeftShift},  {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl},
    {SDLK_LALT, Key::LeftAlt},      {SDLK_RALT, Key::RightAlt},
    {SDLK_UP, Key::UpArrow},        {SDLK_DOWN, Key::DownArrow},
    {SDLK_LEFT, Key::LeftArrow},    {SDLK_RIGHT, Key::RightArrow},
    {SDLK_PAGEUP, Key::PageUp},     {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_HOME, Key::Home},         {SDLK_END, Key::End},
    {SDLK_INSERT, Key::Insert},     {SDLK_DELETE, Key::Delete},
};

// Maps SDL's buttons to the input system's numbering, where right comes before middle. Extra
// buttons give nothing and are dropped by the caller.
std::optional<int> mouseButtonIndex(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return std::nullopt;
    }
}

float axisValue(SDL_GameControllerAxis axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, so the result is clamped.
    float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    bool trigger =
        axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Triggers have no negative side, so they are kept in 0..1.
    return trigger ? std::max(value, 0.0f) : value;
}

}  // namespace

SdlInputBackend::SdlInputBackend(EventPump pump) : pump_(std::move(pump)) {
    // Remembered so that the destructor only shuts down a subsystem that was started. On failure
    // the keyboard, mouse and touch still work, since their events come through the pump.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted_) {
        Log::warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openController(i);
}

SdlInputBackend::~SdlInputBackend() {
    // Controllers are closed first, while the subsystem that owns them is still running.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInputBackend::pollEvents(InputSystem& input) {
    // With an empty pump, polling does nothing.
    if (pump_) pump_([&](const SDL_Event& event) { handle(event, input); });
}

std::optional<Key> SdlInputBackend::keyFor(SDL_Keycode code) {
    // Letter codes are consecutive in SDL and in Key, so the distance from the first carries over:
    // SDLK_c is 2 after SDLK_a and gives Key::C. Digits and function keys work the same way; the
    // rest go through the table.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    for (const KeyCode& entry : kKeyCodes)
        if (entry.code == code) return entry.key;
    return std::nullopt;
}

void SdlInputBackend::handle(const SDL_Event& event, InputSystem& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends more key-down events while a key is held; only the real press and
            // release count.
            if (event.key.repeat) break;
            if (auto key = keyFor(event.key.keysym.sym))
                input.setKey(*key, event.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            input.setMousePosition(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            // The position is updated before the button, so a press is recorded where it happened
            // even without a motion event before it.
            input.setMousePosition(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            if (auto button = mouseButtonIndex(event.button.button))
                input.setMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event.tfinger, event.type, input);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one, below, it is the
            // instance id.
            openController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(event.cdevice.which, input);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
            if (axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX)
                input.controller(event.caxis.which)
                    .setAxis(static_cast<ControllerAxis>(axis), axisValue(axis, event.caxis.value));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Our ControllerButton list follows SDL's order up to the d-pad.
            if (event.cbutton.button < static_cast<int>(ControllerButton::Count))
                input.controller(event.cbutton.which)
                    .setButton(static_cast<ControllerButton>(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

void SdlInputBackend::handleFinger(const SDL_TouchFingerEvent& finger, Uint32 type,
                                   InputSystem& input) {
    int width = windowWidth_, height = windowHeight_;
    // Finger positions arrive as fractions of the window, so they need its size. If the window
    // cannot be found, the last size seen is used: 0.5 across a width of 1280 gives pixel 640.
    if (SDL_Window* window = SDL_GetWindowFromID(finger.windowID))
        SDL_GetWindowSize(window, &width, &height);
    Vector2 pixels{finger.x * static_cast<float>(width), finger.y * static_cast<float>(height)};
    // Joins device and finger into one id, so finger 3 on device 2 becomes 2000009 and differs
    // from finger 3 on another device.
    long long id = static_cast<long long>(finger.touchId) * 1000003LL + finger.fingerId;
    if (type == SDL_FINGERDOWN)
        input.touchBegan(id, pixels);
    else if (type == SDL_FINGERMOTION)
        input.touchMoved(id, pixels);
    else
        input.touchEnded(id, pixels);
}

void SdlInputBackend::handleWindow(const SDL_WindowEvent& window, InputSystem& input) {
    if (window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Key releases that happen elsewhere never reach us; without this a key would stick.
        input.releaseDevices();
    } else if (window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        windowWidth_ = window.data1;
        windowHeight_ = window.data2;
    }
}

void SdlInputBackend::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // SDL may also announce controllers that the constructor already opened; this keeps them from
    // being opened twice.
    if (controllers_.contains(id)) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::warning(std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    controllers_[id] = controller;
    // The name may be null, and building a string from null is undefined.
    const char* name = SDL_GameControllerName(controller);
    Log::info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInputBackend::closeController(SDL_JoystickID id, InputSystem& input) {
    if (auto it = controllers_.find(id); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
    }
    // Done even when the controller was not open here, because looking up a controller in the
    // input system creates its state.
    input.removeController(id);
}

void SdlInputBackend::rumble() {
    // Without open controllers this does nothing, and a controller that cannot rumble is passed
    // over silently.
    for (auto& [id, controller] : controllers_)
        SDL_GameControllerRumble(controller, kRumbleStrength, kRumbleStrength, kRumbleMilliseconds);
}

void SdlInputBackend::setScreenSleepAllowed(bool allowed) {
    allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}

}  // namespace eng

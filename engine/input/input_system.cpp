/*
 * Collects input from devices, scripts and virtual controls and merges it into keys, named buttons
 * and axes. Changes arrive through the setters and touch calls between frames; sample() then
 * applies the script, latches each source, settles the touch phases and moves the keyboard axes.
 * Queries combine the sources when asked: a key is held if one source holds it, and an axis takes
 * the value furthest from 0.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/null_input_backend.h"
#include "engine/math/math_helpers.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace eng {

namespace {
// The key that stands for a named button on keyboards and controllers.
std::optional<Key> keyForButton(std::string_view name) {
    if (name == "Jump") return Key::Space;
    return std::nullopt;
}
}  // namespace

InputSystem::InputSystem() : backend_(std::make_unique<NullInputBackend>()) {}

InputSystem::~InputSystem() {
    // The handlers capture this object, so they must not outlive it. An input system that never
    // installed them leaves the device's handlers alone.
    if (!handlesDevice_) return;
    Device::setVibrateHandler({});
    Device::setScreenSleepHandler({});
}

InputSystem& InputSystem::current() { return Engine::current().system<InputSystem>(); }

void InputSystem::setBackend(std::unique_ptr<InputBackend> backend) {
    // Null selects the null back-end, so the handlers below have an object to call.
    backend_ = backend ? std::move(backend) : std::make_unique<NullInputBackend>();
    handlesDevice_ = true;
    Device::setVibrateHandler([this] { backend_->rumble(); });
    Device::setScreenSleepHandler(
        [this](bool allowed) { backend_->setScreenSleepAllowed(allowed); });
    // A window keeps the screen awake by default; start from what the game asked for.
    backend_->setScreenSleepAllowed(Device::screenSleepAllowed());
}

void InputSystem::setKey(Key key, bool held) {
    if (key == Key::None || key == Key::Count) return;
    keyboard_[index(key)].set(held);
}

// Goes through set(), so keys and buttons that were held show a release at the next latch.
// Controllers, touches and virtual controls are left as they are.
void InputSystem::releaseDevices() {
    for (ButtonState& k : keyboard_) k.set(false);
    for (ButtonState& b : mouseButtons_) b.set(false);
}

void InputSystem::setMouseButton(int button, bool held) {
    if (button >= 0 && button < static_cast<int>(mouseButtons_.size()))
        mouseButtons_[button].set(held);
}

const ButtonState& InputSystem::mouseButton(int button) const {
    // Static, so the returned reference stays valid; it is never set and so reads as idle.
    static const ButtonState none;
    if (button < 0 || button >= static_cast<int>(mouseButtons_.size())) return none;
    return mouseButtons_[button];
}

InputSystem::TouchTrack* InputSystem::findTouch(long long id) {
    // Ended and canceled tracks stay in the list until reported but no longer match, so a reused
    // id cannot change an old touch.
    for (TouchTrack& t : touchTracks_)
        if (t.touch.id == id && !t.ended && !t.canceled) return &t;
    return nullptr;
}

void InputSystem::touchBegan(long long id, Vector2 pixels) {
    // A second start with the same id ends the first touch, which still gets its own final phase.
    if (TouchTrack* old = findTouch(id)) old->ended = true;
    TouchTrack track;
    track.touch = Touch{id, pixels, TouchPhase::Began};
    track.began = true;
    touchTracks_.push_back(track);
}

void InputSystem::touchMoved(long long id, Vector2 pixels) {
    if (TouchTrack* t = findTouch(id)) {
        t->touch.position = pixels;
        t->moved = true;
    }
}

void InputSystem::touchEnded(long long id, Vector2 pixels, bool canceled) {
    if (TouchTrack* t = findTouch(id)) {
        t->touch.position = pixels;
        (canceled ? t->canceled : t->ended) = true;
    }
}

// A touch that began and ended between two frames shows Began in one frame and Ended in the
// next, so that a quick tap is never lost.
void InputSystem::latchTouches() {
    // Removal waits until the latch after the final phase was reported, so the game sees that
    // phase for one frame. A tap made wholly before frame 10 shows Began in 10, Ended in 11 and is
    // gone in 12.
    std::erase_if(touchTracks_, [](const TouchTrack& t) { return t.reported; });
    touches_.clear();
    for (TouchTrack& t : touchTracks_) {
        if (t.began) {
            t.touch.phase = TouchPhase::Began;
            // Movement before the first report is already in the position, so it must not show as
            // Moved in the next frame.
            t.began = t.moved = false;
        } else if (t.ended || t.canceled) {
            t.touch.phase = t.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            t.reported = true;
        } else {
            t.touch.phase = t.moved ? TouchPhase::Moved : TouchPhase::Stationary;
            t.moved = false;
        }
        touches_.push_back(t.touch);
    }
}

// Must run once per frame: a second call would replace this frame's pressed and released flags
// before the game had read them.
void InputSystem::sample(double nowSeconds, float frameSeconds) {
    // Scripted changes first, so that a scripted press shows as pressed in this very frame.
    if (script_) script_->apply(nowSeconds, virtual_, click_);
    for (ButtonState& k : keyboard_) k.latch();
    for (ButtonState& b : mouseButtons_) b.latch();
    for (auto& [id, c] : controllers_) c.latch();
    virtual_.latch();
    latchTouches();
    keyboardHorizontal_ = rampKeyboardAxis(keyboardHorizontal_, Key::LeftArrow, Key::A,
                                           Key::RightArrow, Key::D, frameSeconds);
    keyboardVertical_ = rampKeyboardAxis(keyboardVertical_, Key::DownArrow, Key::S, Key::UpArrow,
                                         Key::W, frameSeconds);
}

void InputSystem::beginFrame() { sample(Time::unscaledTime(), Time::unscaledDeltaTime()); }

float InputSystem::rampKeyboardAxis(float value, Key negative, Key alternateNegative, Key positive,
                                    Key alternatePositive, float frameSeconds) const {
    // key() also counts virtual keys, so a scripted arrow key ramps like a real one. Opposite keys
    // cancel to a target of 0.
    float target = ((key(positive) || key(alternatePositive)) ? 1.0f : 0.0f) -
                   ((key(negative) || key(alternateNegative)) ? 1.0f : 0.0f);
    // A rate of 0 or less turns the ramp off and jumps straight to the target.
    if (keyboardAxisRate_ <= 0) return target;
    // On a reversal the axis restarts from 0 rather than first unwinding. At a rate of 3 per
    // second and a frame of 0.02 s, 0.8 with the opposite key held becomes -0.06.
    if (target != 0 && value != 0 && (target > 0) != (value > 0)) value = 0;
    return math::MoveTowards(value, target, keyboardAxisRate_ * std::max(frameSeconds, 0.0f));
}

// Tries the keyboard, then the virtual key, then the button that stands for the key on each
// controller, and stops at the first state that passes the test.
template <class Test>
bool InputSystem::anySource(Key key, Test test) const {
    if (key == Key::None || key == Key::Count) return false;
    if (test(keyboard_[index(key)]) || test(virtual_.key(key))) return true;
    if (auto button = ControllerState::buttonForKey(key))
        for (const auto& [id, c] : controllers_)
            if (test(c.button(*button))) return true;
    return false;
}

bool InputSystem::key(Key key) const {
    return anySource(key, [](const ButtonState& s) { return s.held(); });
}

// One source's press is enough, even while another source already holds the key.
bool InputSystem::keyDown(Key key) const {
    return anySource(key, [](const ButtonState& s) { return s.pressedThisFrame(); });
}

bool InputSystem::controllerButtonDown(ControllerButton button) const {
    for (const auto& [id, pad] : controllers_)
        if (pad.button(button).pressedThisFrame()) return true;
    return false;
}

// Looks at controllers alone and picks x and y separately, so they can come from different
// controllers.
Vector2 InputSystem::controllerDirection() const {
    Vector2 direction;
    for (const auto& [id, pad] : controllers_) {
        direction.x = strongerAxis(direction.x, pad.horizontal());
        direction.y = strongerAxis(direction.y, pad.vertical());
    }
    return direction;
}

bool InputSystem::keyUp(Key key) const {
    // Releasing Space while a controller's A is still held is not a release; it shows when the
    // last source lets go.
    return !this->key(key) &&
           anySource(key, [](const ButtonState& s) { return s.releasedThisFrame(); });
}

float InputSystem::axis(std::string_view name) const {
    const bool horizontal = name == "Horizontal";
    if (!horizontal && name != "Vertical") {
        // Names other than the two built-in axes exist only as virtual axes.
        if (!virtual_.hasAxis(name)) warnOnce("axis", name);
        return virtual_.axis(name);
    }
    // Sources compete rather than add up: a virtual 0.4 against a keyboard -1 gives -1. On a tie
    // the earlier source wins, in the order virtual, keyboard, controllers.
    float value =
        strongerAxis(virtual_.axis(name), horizontal ? keyboardHorizontal_ : keyboardVertical_);
    for (const auto& [id, c] : controllers_)
        value = strongerAxis(value, horizontal ? c.horizontal() : c.vertical());
    return std::clamp(value, -1.0f, 1.0f);
}

bool InputSystem::button(std::string_view name) const {
    auto k = keyForButton(name);
    // Null when there is no virtual button of this name. "Jump" still works then, through its key.
    const ButtonState* v = virtual_.button(name);
    if (!k && !v) warnOnce("button", name);
    return (k && key(*k)) || (v && v->held());
}

bool InputSystem::buttonDown(std::string_view name) const {
    auto k = keyForButton(name);
    const ButtonState* v = virtual_.button(name);
    if (!k && !v) warnOnce("button", name);
    return (k && keyDown(*k)) || (v && v->pressedThisFrame());
}

bool InputSystem::buttonUp(std::string_view name) const {
    auto k = keyForButton(name);
    const ButtonState* v = virtual_.button(name);
    bool released = (k && keyUp(*k)) || (v && v->releasedThisFrame());
    // The key and the virtual button can hold the same name, so a release of one counts only when
    // button() finds neither held.
    return released && !button(name);
}

void InputSystem::warnOnce(std::string_view what, std::string_view name) const {
    // The kind is part of the entry, so an axis and a button of the same name each get their own
    // warning. Remembering it keeps a query made every frame from filling the log.
    std::string entry = std::string(what) + " " + std::string(name);
    if (warned_.contains(entry)) return;
    warned_.insert(entry);
    Log::warning("No input " + std::string(what) + " is named \"" + std::string(name) + "\"");
}

}  // namespace eng

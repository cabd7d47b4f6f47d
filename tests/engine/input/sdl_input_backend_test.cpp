/*
 * Feeds hand-built SDL events through an SdlInputBackend into an engine's InputSystem and checks
 * what game code then reads. The fixture replaces the real event source with a callback that
 * replays a queue, so a test calls send() for its events and then frame(), which polls the queue
 * and samples the input. Nothing reaches the input until frame() runs. The last test uses a hidden
 * Window and SDL's own queue instead, to show that one poll serves both the window and the input.
 */
#include "engine/input/sdl_input_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/controls_kit.h"
#include "engine/input/input_system.h"
#include "engine/render/window.h"

namespace eng {
namespace {

class SdlEventsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The callback refers to this fixture's queue. It empties the queue after replaying it, or
        // a key sent for one frame would arrive again in the next.
        input.setBackend(std::make_unique<SdlInputBackend>([this](const auto& onEvent) {
            for (const SDL_Event& event : pending) onEvent(event);
            pending.clear();
        }));
    }
    void send(SDL_Event event) { pending.push_back(event); }
    static SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }
    void frame() {
        // Polling comes before sampling, so that the events queued for this frame are in the state
        // that sample() turns into pressed and released edges.
        input.pollDevices();
        input.sample(now += 0.02, 0.02f);
    }

    Engine engine;
    InputSystem& input = engine.system<InputSystem>();
    std::vector<SDL_Event> pending;
    double now = 0;
};

TEST_F(SdlEventsTest, KeysArriveByTheLetterTheyTypeAndRepeatsAreNoNewPress) {
    send(key(SDL_KEYDOWN, SDLK_PAGEDOWN));
    send(key(SDL_KEYDOWN, SDLK_r));
    frame();
    EXPECT_TRUE(input.keyboardKey(Key::PageDown).pressedThisFrame());
    EXPECT_TRUE(input.keyboardKey(Key::R).held());
    // The repeat flag marks a key that is still down. It must not produce a second press, although
    // the event type is again SDL_KEYDOWN.
    send(key(SDL_KEYDOWN, SDLK_r, 1));
    frame();
    EXPECT_FALSE(input.keyboardKey(Key::R).pressedThisFrame());
    send(key(SDL_KEYUP, SDLK_r));
    frame();
    EXPECT_TRUE(input.keyboardKey(Key::R).releasedThisFrame());
}

TEST_F(SdlEventsTest, MouseButtonsCountButTouchMadeMouseEventsDoNot) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    send(e);
    // The same event is reused as one that SDL made from a touch. Were it let through, the right
    // button would be held and the position would be (5, 360).
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    send(e);
    frame();
    EXPECT_TRUE(input.mouseButton(0).pressedThisFrame());
    EXPECT_FALSE(input.mouseButton(1).held());
    EXPECT_EQ(input.mousePosition(), Vector2(640, 360));
}

TEST_F(SdlEventsTest, ControllerEventsReachTheControls) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The lowest 16-bit value must read as exactly -1. Dividing by 32767 without a clamp would
    // give about -1.00003.
    e.caxis.value = -32768;
    send(e);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 4;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    send(e);
    frame();
    EXPECT_EQ(ControlsKit::getAxis("Horizontal"), -1);
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::PageDown));
}

TEST_F(SdlEventsTest, FingersArriveInWindowPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 2;
    // Finger positions are fractions of the window, so 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    send(e);
    frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].position, Vector2(640, 180));  // no window: 1280 x 720
}

TEST(SdlWindowInput, TheWindowsEventsReachInputAndTheWindowStillSeesItsClose) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
    Engine engine;
    auto& input = engine.system<InputSystem>();
    Window window;
    WindowOptions options;
    options.hidden = true;
    std::string error;
    ASSERT_TRUE(window.open(options, error)) << error;
    input.setBackend(std::make_unique<SdlInputBackend>(
        [&window](const auto& onEvent) { window.pollEvents(onEvent); }));
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_g;
    // SDL copies the event into its queue, so the variable can be cleared and reused for the quit
    // event.
    SDL_PushEvent(&event);
    event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    input.pollDevices();
    EXPECT_TRUE(window.closeRequested());
    // No sample() has run here: the key counts as held from the poll alone.
    EXPECT_TRUE(input.keyboardKey(Key::G).held());
    // The window is declared after the engine and so is destroyed first. Dropping the backend here
    // means that the engine does not keep a callback that refers to a dead window.
    input.setBackend(nullptr);
}

}  // namespace
}  // namespace eng

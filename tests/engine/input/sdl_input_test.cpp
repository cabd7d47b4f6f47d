/*
 * Checks how InputSystem translates SDL events when they are handed to it directly, with no
 * backend in between. A test calls send(), which passes the event on at once, and then frame(),
 * which samples the input so that presses and releases show for that frame. Results are read
 * through the static Input and ControlsKit calls, which answer for the fixture's engine.
 */
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/controls_kit.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace eng {
namespace {

class SdlEventsTest : public ::testing::Test {
  protected:
    // The event is handled immediately, so the order of the send() calls is the order in which the
    // input sees them.
    void send(SDL_Event event) { input.handleSdlEvent(event); }
    static SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return e;
    }
    // Each call moves the clock on by 0.02 s before sampling, so no two frames share a time stamp.
    void frame() { input.sample(now += 0.02, 0.02f); }

    Engine engine;
    InputSystem& input = engine.system<InputSystem>();
    double now = 0;
};

TEST_F(SdlEventsTest, KeysArriveByTheLetterTheyTypeAndRepeatsAreNoNewPress) {
    send(key(SDL_KEYDOWN, SDLK_PAGEDOWN));
    send(key(SDL_KEYDOWN, SDLK_r));
    frame();
    EXPECT_TRUE(Input::getKeyDown(Key::PageDown));
    EXPECT_TRUE(Input::getKey(Key::R));
    // R went down a frame earlier, and the repeat must not turn the held key into a new press.
    send(key(SDL_KEYDOWN, SDLK_r, 1));
    frame();
    EXPECT_FALSE(Input::getKeyDown(Key::R));
    send(key(SDL_KEYUP, SDLK_r));
    frame();
    EXPECT_TRUE(Input::getKeyUp(Key::R));
}

TEST_F(SdlEventsTest, MouseButtonsCountButTouchMadeMouseEventsDoNot) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 640;
    e.button.y = 360;
    send(e);
    e.button.which = SDL_TOUCH_MOUSEID;
    // A different button and a different x show whether the touch-made event leaked through: it
    // would hold button 1 and move the pointer to x = 5.
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 5;
    send(e);
    frame();
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(640, 360));
}

TEST_F(SdlEventsTest, ControllerEventsReachTheControls) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 4;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = -32768;
    send(e);
    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = 4;
    // The shoulder button is expected under the key name PageDown, so controls that ask for that
    // key also answer to the controller.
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
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    send(e);
    frame();
    // The size check is an ASSERT because the next line indexes the first touch, which must exist.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].position, Vector2(640, 180));  // no window: 1280 x 720
}

}  // namespace
}  // namespace eng

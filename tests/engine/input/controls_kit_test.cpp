/*
 * Feeds raw keys, controllers, touches and virtual controls into InputSystem and checks what game
 * code then reads through ControlsKit. The usual path is to set device state, call frame() to
 * sample it, and read the result. Presses and releases are seen relative to that sample, so the
 * number of frame() calls between steps is part of what each test checks. ControlsTest holds the
 * engine, its input system and a clock that the test moves by hand. The last test lets the engine
 * do the sampling instead.
 */
#include "engine/input/controls_kit.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

constexpr float kFrame = 1.0f / 6.0f;  // half of the keyboard ramp (3 units a second)

class ControlsTest : public tj::test::EngineTest {
  protected:
    // The clock moves before the sample, so the time passed in is that of the frame's end.
    void frame(float seconds = kFrame) {
        now += seconds;
        input.sample(now, seconds);
    }

    Engine engine;
    // Refers to a system owned by the engine, so the engine has to be declared before it.
    InputSystem& input = engine.system<InputSystem>();
    double now = 0;
};

struct KeyAxisCase {
    Key key;
    const char* axis;
    float direction;
};

class KeyboardAxisTest : public ControlsTest, public ::testing::WithParamInterface<KeyAxisCase> {};

// At 3 units a second, one frame of 1/6 s adds 0.5. The axis reaches 1 on the second frame and
// must stay there on the third instead of going on to 1.5; after release it falls to 0.5 and then
// 0.
TEST_P(KeyboardAxisTest, HeldKeyRampsTheAxisToFullAndBack) {
    const KeyAxisCase& c = GetParam();
    input.setKey(c.key, true);
    frame();
    EXPECT_FLOAT_EQ(ControlsKit::getAxis(c.axis), 0.5f * c.direction);
    frame();
    frame();
    EXPECT_FLOAT_EQ(ControlsKit::getAxis(c.axis), c.direction);
    input.setKey(c.key, false);
    frame();
    EXPECT_FLOAT_EQ(ControlsKit::getAxis(c.axis), 0.5f * c.direction);
    frame();
    EXPECT_FLOAT_EQ(ControlsKit::getAxis(c.axis), 0);
}

INSTANTIATE_TEST_SUITE_P(ArrowsAndWasd, KeyboardAxisTest,
                         ::testing::Values(KeyAxisCase{Key::RightArrow, "Horizontal", 1},
                                           KeyAxisCase{Key::LeftArrow, "Horizontal", -1},
                                           KeyAxisCase{Key::UpArrow, "Vertical", 1},
                                           KeyAxisCase{Key::DownArrow, "Vertical", -1},
                                           KeyAxisCase{Key::D, "Horizontal", 1},
                                           KeyAxisCase{Key::A, "Horizontal", -1},
                                           KeyAxisCase{Key::W, "Vertical", 1},
                                           KeyAxisCase{Key::S, "Vertical", -1}));

// A full second takes the axis to 1. Ramping on from there would give 1 - 0.5 = 0.5 after one
// frame, but the opposite key first drops it to 0, so the result is -0.5.
TEST_F(ControlsTest, OppositeKeySnapsThroughZero) {
    input.setKey(Key::RightArrow, true);
    frame(1);
    input.setKey(Key::RightArrow, false);
    input.setKey(Key::LeftArrow, true);
    frame();
    EXPECT_FLOAT_EQ(ControlsKit::getAxis("Horizontal"), -0.5f);
}

TEST_F(ControlsTest, WithoutRampTheAxisJumps) {
    // A rate of 0 turns the ramp off instead of freezing the axis, so even a frame of 1 ms gives
    // full travel.
    input.setKeyboardAxisRate(0);
    input.setKey(Key::W, true);
    frame(0.001f);
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), 1);
}

TEST_F(ControlsTest, KeyIsPressedForOneFrameHeldUntilReleasedThenReleasedForOneFrame) {
    input.setKey(Key::PageUp, true);
    frame();
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::PageUp));
    EXPECT_TRUE(ControlsKit::getKey(Key::PageUp));
    frame();
    EXPECT_FALSE(ControlsKit::getKeyDown(Key::PageUp));
    EXPECT_TRUE(ControlsKit::getKey(Key::PageUp));
    input.setKey(Key::PageUp, false);
    frame();
    EXPECT_TRUE(ControlsKit::getKeyUp(Key::PageUp));
    EXPECT_FALSE(ControlsKit::getKey(Key::PageUp));
    frame();
    EXPECT_FALSE(ControlsKit::getKeyUp(Key::PageUp));
}

// Both events arrive before the sample, so the final state is already up. The press must still be
// reported for this frame, or short taps would be lost at low frame rates.
TEST_F(ControlsTest, TapBetweenFramesIsStillPressedThisFrame) {
    input.setKey(Key::G, true);
    input.setKey(Key::G, false);
    frame();
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::G));
    EXPECT_TRUE(input.keyboardKey(Key::G).pressedThisFrame());
    EXPECT_FALSE(ControlsKit::getKey(Key::G));
}

struct MergeCase {
    const char* label;
    float virtualValue;
    Key key;  // held for a whole second
    // Raw stick value, where negative is up: -0.6 reads as +0.5 on the axis, while -0.15 falls
    // inside the dead zone and reads as 0.
    float stickY;
    float expected;
};

class MergeTest : public ControlsTest, public ::testing::WithParamInterface<MergeCase> {};

// Strength is distance from zero, whatever the sign: a stick at 0.5 beats a virtual 0.2. When the
// two are equally strong, as with a virtual -1 against a keyboard 1, the virtual axis wins.
TEST_P(MergeTest, TheStrongestSourceWins) {
    const MergeCase& c = GetParam();
    ControlsKit::setVirtualAxis("Vertical", c.virtualValue);
    if (c.key != Key::None) input.setKey(c.key, true);
    // Uses controller 3 to show that the first controller is not the only one that counts.
    input.controller(3).setAxis(ControllerAxis::LeftY, c.stickY);
    frame(1);
    EXPECT_NEAR(ControlsKit::getAxis("Vertical"), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, MergeTest,
    ::testing::Values(MergeCase{"keyboard_over_pedal", 0.3f, Key::UpArrow, 0, 1},
                      MergeCase{"pedal_over_nothing", -0.4f, Key::None, 0, -0.4f},
                      MergeCase{"pedal_back_over_keyboard_ahead", -1, Key::UpArrow, 0, -1},
                      MergeCase{"stick_up_over_pedal", 0.2f, Key::None, -0.6f, 0.5f},
                      MergeCase{"stick_in_dead_zone", 0, Key::None, -0.15f, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ControlsTest, VirtualAxisIsClampedToFullTravel) {
    // The virtual axis accepts a value beyond the range, but reading it gives 1 at most.
    ControlsKit::setVirtualAxis("Horizontal", 4);
    EXPECT_EQ(ControlsKit::getAxis("Horizontal"), 1);
}

TEST_F(ControlsTest, JumpIsHeldFromSpaceControllerAOrTheOnScreenButton) {
    input.setKey(Key::Space, true);
    frame();
    EXPECT_TRUE(ControlsKit::getButton("Jump"));
    EXPECT_TRUE(ControlsKit::getButtonDown("Jump"));
    // Space goes up and controller A goes down before the same sample, so the button as a whole
    // never stops being held and must not report a release.
    input.setKey(Key::Space, false);
    input.controller(0).setButton(ControllerButton::A, true);
    frame();
    EXPECT_TRUE(ControlsKit::getButton("Jump"));
    EXPECT_FALSE(ControlsKit::getButtonUp("Jump"));  // still held by the controller
    input.controller(0).setButton(ControllerButton::A, false);
    ControlsKit::setVirtualButton("Jump", true);
    frame();
    EXPECT_TRUE(ControlsKit::getButton("Jump"));
    // The last source lets go here, so this is the frame in which the release is reported.
    ControlsKit::setVirtualButton("Jump", false);
    frame();
    EXPECT_FALSE(ControlsKit::getButton("Jump"));
    EXPECT_TRUE(ControlsKit::getButtonUp("Jump"));
}

// The right trigger drives Vertical forward and the left one back, the right shoulder acts as
// PageUp, and X acts as LeftShift.
TEST_F(ControlsTest, ControllerDrivesAxesAndStandsInForGameKeys) {
    ControllerState& pad = input.controller(1);
    pad.setAxis(ControllerAxis::TriggerRight, 1);
    pad.setAxis(ControllerAxis::LeftX, 1);
    pad.setButton(ControllerButton::RightShoulder, true);
    pad.setButton(ControllerButton::X, true);
    frame();
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), 1);
    EXPECT_EQ(ControlsKit::getAxis("Horizontal"), 1);
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::PageUp));
    EXPECT_TRUE(ControlsKit::getKey(Key::LeftShift));
    EXPECT_FALSE(
        input.keyboardKey(Key::LeftShift).held());  // the keyboard alone knows nothing of it
    // There is no frame() from here on: the swapped triggers and the removed controller must show
    // in the very next read, without a new sample.
    pad.setAxis(ControllerAxis::TriggerRight, 0);
    pad.setAxis(ControllerAxis::TriggerLeft, 1);
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), -1);
    input.removeController(1);
    EXPECT_FALSE(ControlsKit::getKey(Key::LeftShift));
}

TEST_F(ControlsTest, UnknownAxisReadsZeroWithOneWarning) {
    LogCapture log;
    EXPECT_EQ(ControlsKit::getAxis("Throttle"), 0);
    EXPECT_EQ(ControlsKit::getAxis("Throttle"), 0);
    EXPECT_FALSE(ControlsKit::getButton("Fire"));
    // The two come from two names: Throttle is read twice but warns once, and Fire adds its own
    // warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.contains("\"Throttle\"", LogLevel::Warning));
}

TEST_F(ControlsTest, FocusLossLetsGoOfEveryKey) {
    input.setKey(Key::UpArrow, true);
    input.setMouseButton(0, true);
    frame();
    // Letting go counts as an ordinary release, so the next sample reports releasedThisFrame for
    // what was held.
    input.releaseDevices();
    frame();
    EXPECT_FALSE(ControlsKit::getKey(Key::UpArrow));
    EXPECT_FALSE(input.mouseButton(0).held());
    EXPECT_TRUE(input.mouseButton(0).releasedThisFrame());
}

// The touch begins and ends before the first sample, yet its phases are spread over two frames so
// that game code sees both. The end position (102, 201) comes with Ended, and the touch is gone
// one frame later.
TEST_F(ControlsTest, QuickTapShowsBeganThenEnded) {
    input.touchBegan(7, {100, 200});
    input.touchEnded(7, {102, 201});
    frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_EQ(input.touches()[0].position, Vector2(102, 201));
    frame();
    EXPECT_TRUE(input.touches().empty());
}

TEST_F(ControlsTest, HeldTouchMovesAndStaysStationary) {
    input.touchBegan(1, {10, 10});
    frame();
    input.touchMoved(1, {20, 10});
    frame();
    EXPECT_EQ(input.touches().at(0).phase, TouchPhase::Moved);
    // With no new movement the phase falls back to Stationary, while the position stays where the
    // last move left it.
    frame();
    EXPECT_EQ(input.touches().at(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.touches().at(0).position, Vector2(20, 10));
}

// A second sample within one runFrame would already have ended the key's pressed state before it
// could be read here.
TEST_F(ControlsTest, TheEngineSamplesInputOncePerFrame) {
    input.setKey(Key::E, true);
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::E));
    engine.runFrame(1.0f / 60);
    EXPECT_FALSE(ControlsKit::getKeyDown(Key::E));
    EXPECT_TRUE(ControlsKit::getKey(Key::E));
}

}  // namespace
}  // namespace eng

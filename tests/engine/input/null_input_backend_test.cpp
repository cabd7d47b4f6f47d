/*
 * Runs the input system on a back end without real devices and checks that scripts, directly fed
 * state and device requests still work. The fixture installs the back end and keeps a pointer to
 * it, through which tests read what Device calls passed on.
 */
#include "engine/input/null_input_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/controls_kit.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/device.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

class NullInputTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        auto backend = std::make_unique<NullInputBackend>();
        // The pointer must be taken before the move, which hands ownership to the input system.
        devices = backend.get();
        input.setBackend(std::move(backend));
    }

    Engine engine;
    InputSystem& input = engine.system<InputSystem>();
    NullInputBackend* devices = nullptr;
};

TEST_F(NullInputTest, HeadlessFramesSampleTheScriptAndDevicesFedDirectly) {
    std::string error;
    // Both changes are due at time 0, so the first engine frame already applies them.
    auto script = ScriptedInput::parse("0 Vertical 1\n0 PageUp 1\n", "ride.txt", error);
    ASSERT_TRUE(script) << error;
    input.setScript(std::move(*script));
    input.setKey(Key::G, true);
    input.controller(2).setAxis(ControllerAxis::LeftX, -1);
    input.pollDevices();  // no devices: nothing arrives, and nothing fed directly is lost
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), 1);
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::PageUp));
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::G));
    EXPECT_EQ(ControlsKit::getAxis("Horizontal"), -1);
}

TEST_F(NullInputTest, VibrationAndScreenSleepReachTheBackEnd) {
    Device::vibrate();
    Device::vibrate();
    Device::setScreenSleepAllowed(false);
    EXPECT_EQ(devices->rumbleCount(), 2);
    EXPECT_FALSE(devices->screenSleepAllowed());
}

// The setting is made before the swap and never repeated, so the input system has to pass it to
// the new back end itself. Later vibrations must count on the new one too.
TEST_F(NullInputTest, ANewBackEndStartsFromTheScreenSleepTheGameAskedFor) {
    Device::setScreenSleepAllowed(false);
    auto backend = std::make_unique<NullInputBackend>();
    NullInputBackend& next = *backend;
    input.setBackend(std::move(backend));
    EXPECT_FALSE(next.screenSleepAllowed());
    Device::vibrate();
    EXPECT_EQ(next.rumbleCount(), 1);
}

}  // namespace
}  // namespace eng

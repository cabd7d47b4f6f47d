/*
 * Checks input scripts from text to effect: parsing lines into timed changes, reporting bad lines,
 * loading from a file, and applying changes to the controls. parse and load give a script or fill
 * in an error text, so each test checks the result before using it. A parsed script is then either
 * applied by hand at chosen times or handed to InputSystem, which runs it on the engine clock.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/engine.h"
#include "engine/input/controls_kit.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_controls.h"
#include "engine/platform/log.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

using Kind = ScriptedInput::Kind;

// The text mixes line endings, a comment, a blank line and times out of order. Changes come out
// sorted by time, so Jump at 1 s precedes Horizontal at 2.5 s, and the two at 3 s keep their order
// in the file. Names such as pageup match whatever their case, and a click path may contain
// spaces.
TEST(ScriptedInput, ReadsEveryKindOfLineInTimeOrder) {
    const char* text =
        "# ride to the first ramp\r\n"
        "0    Vertical 1\r\n"
        "\n"
        "2.5  Horizontal -0.5\n"
        "1    Jump 1\n"
        "3    Shift 1\n"
        "3    pageup 1\n"
        "4    Click /Canvas/Pause Menu/Resume\n";
    std::string error;
    auto script = ScriptedInput::parse(text, "ride.txt", error);
    ASSERT_TRUE(script) << error;
    const auto& c = script->changes();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(c[0].kind, Kind::Axis);
    EXPECT_EQ(c[0].name, "Vertical");
    EXPECT_EQ(c[1].kind, Kind::Button);
    EXPECT_EQ(c[1].time, 1);
    EXPECT_EQ(c[1].line, 5);
    EXPECT_EQ(c[2].value, -0.5f);
    EXPECT_EQ(c[3].key, Key::LeftShift);
    EXPECT_EQ(c[4].key, Key::PageUp);
    EXPECT_EQ(c[5].kind, Kind::Click);
    EXPECT_EQ(c[5].name, "/Canvas/Pause Menu/Resume");
}

struct BadLineCase {
    const char* line;
    const char* reason;
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, NamesTheFileTheLineAndTheReason) {
    std::string text = std::string("0 Vertical 1\n") + GetParam().line + "\n";
    std::string error;
    EXPECT_FALSE(ScriptedInput::parse(text, "ride.txt", error));
    EXPECT_NE(error.find("ride.txt:2:"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The times -1 and nan can be read as numbers but are still refused, as are axis values outside
// -1..1 and button or key values other than 0 and 1.
INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest,
                         ::testing::Values(BadLineCase{"1 Jmp 1", "unknown control \"Jmp\""},
                                           BadLineCase{"soon Jump 1", "not a time"},
                                           BadLineCase{"-1 Jump 1", "not a time"},
                                           BadLineCase{"nan Jump 1", "not a time"},
                                           BadLineCase{"1 Horizontal 1.5", "-1..1"},
                                           BadLineCase{"1 Vertical fast", "-1..1"},
                                           BadLineCase{"1 Jump 2", "0 or 1"},
                                           BadLineCase{"1 G yes", "0 or 1"},
                                           BadLineCase{"1 Click Canvas/Pause", "starting with '/'"},
                                           BadLineCase{"1 Vertical", "SECONDS CONTROL VALUE"},
                                           BadLineCase{"1 Vertical 1 2", "SECONDS CONTROL VALUE"},
                                           BadLineCase{"1", "SECONDS CONTROL VALUE"}));

TEST(ScriptedInput, MissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::load("/nonexistent/ride.txt", error));
    EXPECT_NE(error.find("/nonexistent/ride.txt"), std::string::npos) << error;
}

TEST(ScriptedInput, LoadsFromAFile) {
    TempDirectory dir("tidejump-input");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before load opens it.
    std::ofstream(dir / "ride.txt") << "0.5 Vertical 1\n1 Vertical 0\n";
    std::string error;
    auto script = ScriptedInput::load(dir / "ride.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->changes().size(), 2u);
}

using ScriptedInputTest = tj::test::EngineTest;

// apply returns how many changes it carried out in that call, and each is carried out once. At
// 0.99 nothing is due, at exactly 1.0 the first change is, and at 2.0 the jump and the click both
// are.
TEST_F(ScriptedInputTest, AppliesChangesOnceTheirTimeHasCome) {
    std::string error;
    auto script = ScriptedInput::parse(
        "1 Vertical 1\n2 Jump 1\n2 Click /Canvas/Go\n3 Click /Canvas/Gone\n", "t", error);
    ASSERT_TRUE(script) << error;
    VirtualControls controls;
    std::vector<std::string> clicked;
    // The return value tells the script whether a button was found at the path; false leads to the
    // warning checked below.
    auto click = [&](std::string_view path) {
        clicked.emplace_back(path);
        return path == "/Canvas/Go";
    };
    EXPECT_EQ(script->apply(0.99, controls, click), 0);
    EXPECT_EQ(controls.axis("Vertical"), 0);
    EXPECT_EQ(script->apply(1.0, controls, click), 1);
    EXPECT_EQ(controls.axis("Vertical"), 1);
    EXPECT_EQ(script->apply(2.0, controls, click), 2);
    ASSERT_NE(controls.button("Jump"), nullptr);
    EXPECT_TRUE(controls.button("Jump")->held());
    EXPECT_EQ(clicked, std::vector<std::string>{"/Canvas/Go"});
    LogCapture log;
    // The click at 3 s finds no button, but it still counts as applied, so the script finishes
    // instead of trying again.
    EXPECT_EQ(script->apply(10, controls, click), 1);
    EXPECT_TRUE(log.contains("line 4: no button to press at /Canvas/Gone", LogLevel::Warning));
    EXPECT_TRUE(script->finished());
}

TEST(ScriptedInput, RunsOnTheEngineClockAndPressesShowInTheirFrame) {
    Engine engine;
    InputSystem& input = engine.system<InputSystem>();
    std::string error;
    auto script = ScriptedInput::parse("0.5 Vertical 1\n0.5 PageUp 1\n", "t", error);
    ASSERT_TRUE(script) << error;
    input.setScript(std::move(*script));
    // These 29 frames reach about 0.483 s, just short of the 0.5 s at which the changes are due.
    for (int frame = 1; frame < 30; ++frame) engine.runFrame(1.0f / 60);
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), 0);
    engine.runFrame(1.0f / 60);  // frame 30: 0.5 s of unscaled time
    EXPECT_EQ(ControlsKit::getAxis("Vertical"), 1);
    // The press is visible in the same frame that applies it, so the script has to act before that
    // frame's input is sampled.
    EXPECT_TRUE(ControlsKit::getKeyDown(Key::PageUp));
}

}  // namespace
}  // namespace eng

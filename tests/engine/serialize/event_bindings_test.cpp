// Calls that a scene file binds to events: read and checked when the scene loads, made in file
// order when the event fires.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "tests/support/call_board.h"
#include "tests/support/engine_test.h"

namespace {

using tj::test::CallBoard;

// The log is reached through a static call and so outlives a test; the fixture empties it at both
// ends to keep one test's entries out of the next. The destructor body runs while the engine
// member still exists, so entries written during the engine's teardown are left for the next
// constructor to clear.
class EventBindingsTest : public tj::test::EngineTest {
  protected:
    EventBindingsTest() { CallBoard::log().clear(); }
    ~EventBindingsTest() override { CallBoard::log().clear(); }

    // Adds the text to the engine's active scene under the file name scenes/bound.json.
    // ASSERT_TRUE needs a function that returns void, and on failure it leaves load() with the
    // loader's message printed.
    void load(const std::string& text) {
        std::string error;
        ASSERT_TRUE(
            eng::SceneLoader::addToScene(engine.activeScene(), text, "scenes/bound.json", error))
            << error;
        // Boards may log while the scene comes up; clearing here lets a test compare the whole log
        // with what its press caused.
        CallBoard::log().clear();
    }
    // Looks the button up by path at each call and dereferences without a check, so load() must
    // have succeeded and the object must still exist.
    eng::Button& pauseButton() {
        return *eng::GameObject::find("/Canvas/Pause")->getComponent<eng::Button>();
    }

    eng::Engine engine;
};

// Seven calls: five go to the CallBoard of GameController, two are SetActive on the panel. A call
// without "component" is made on the object itself. Between them the calls cover no argument, true
// or false, a whole number, a fraction and a text. The warning counts in the tests rest on this
// split of five and two, so change them together.
const char* const kPauseScene = R"({ "objects": [
  { "name": "GameController", "components": [ { "type": "CallBoard" } ] },
  { "name": "Canvas", "children": [
    { "name": "PausePanel", "components": [ { "type": "CallBoard" } ] },
    { "name": "Pause", "components": [ { "type": "Button", "onClick": [
      { "target": "/GameController", "component": "CallBoard", "operation": "Pause" },
      { "target": "/Canvas/PausePanel", "operation": "SetActive", "argument": false },
      { "target": "/GameController", "component": "CallBoard", "operation": "Level",
        "argument": 2 },
      { "target": "/GameController", "component": "CallBoard", "operation": "Volume",
        "argument": 0.25 },
      { "target": "/GameController", "component": "CallBoard", "operation": "Say",
        "argument": "paused" },
      { "target": "/GameController", "component": "CallBoard", "operation": "Mute",
        "argument": true },
      { "target": "/Canvas/PausePanel", "operation": "SetActive", "argument": true } ] } ] } ] } ] })";

TEST_F(EventBindingsTest, APressMakesTheBoundCallsInFileOrderAfterTheListenersOfTheCode) {
    load(kPauseScene);
    // Added after the scene has bound its own calls, yet expected first in the log: the order is
    // code before file, not order of registration.
    pauseButton().onClick.addListener([] { CallBoard::log().push_back("listener"); });
    ASSERT_TRUE(pauseButton().press());
    // Each entry starts with the name of the board's object. The panel's board reports its own
    // switching off and on, which shows that both SetActive calls arrived, the second one after
    // the calls to the controller.
    EXPECT_EQ(CallBoard::log(),
              (std::vector<std::string>{"listener", "GameController Pause", "PausePanel off",
                                        "GameController Level 2", "GameController Volume 0.25",
                                        "GameController Say paused", "GameController Mute on",
                                        "PausePanel on"}));
}

TEST_F(EventBindingsTest, ADestroyedTargetIsSkippedWithAWarningAndTheOtherCallsStillRun) {
    load(kPauseScene);
    eng::GameObject* controller = eng::GameObject::find("/GameController");
    // Takes away just the component. The GameController object lives on, so the pointer to it can
    // still be used further down.
    eng::GameObject::destroy(controller->getComponent<CallBoard>());
    // Destruction is carried out at the end of a frame, so one frame must run before the board is
    // really gone.
    engine.runFrame(1.0f / 60);
    CallBoard::log().clear();  // its going off
    // Created after the frame, so that it counts the warnings of the press alone.
    eng::LogCapture log;
    ASSERT_TRUE(pauseButton().press());
    EXPECT_EQ(CallBoard::log(), (std::vector<std::string>{"PausePanel off", "PausePanel on"}));
    // One warning for each call to the lost board: Pause, Level, Volume, Say and Mute. The two
    // SetActive calls have another target and go through.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 5);
    // The message still gives the component type and the object path, although the component
    // itself no longer exists.
    EXPECT_TRUE(log.contains("Bound call Pause skipped: the CallBoard of /GameController is gone",
                             eng::LogLevel::Warning));

    // No frame runs between these two calls and the press, so both objects are still there, merely
    // marked for destruction. A bound call has to treat such a target as gone already.
    eng::GameObject::destroy(eng::GameObject::find("/Canvas/PausePanel"));
    eng::GameObject::destroy(controller);
    CallBoard::log().clear();
    log.clear();
    ASSERT_TRUE(pauseButton().press()) << "the objects go at the end of the frame";
    // The panel's board would have logged a SetActive that got through; an empty log shows that
    // neither did.
    EXPECT_TRUE(CallBoard::log().empty());
    // All seven calls are skipped now: the five to the board and the two to the panel.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 7);
    EXPECT_TRUE(log.contains("Bound call SetActive skipped: /Canvas/PausePanel is gone",
                             eng::LogLevel::Warning));
}

// One faulty list of calls with the place and wording of the refusal it must cause.
struct BadBinding {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    const char* calls;  // the list of calls, from line 5 of the scene file
    int line;           // of the fault
    // Path of the fault from the component down, with calls counted from 0: onClick[1] is the
    // second call.
    const char* field;
    const char* message;
};

class BadBindingTest : public EventBindingsTest,
                       public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindingTest, RefusesTheSceneWithOneMessageNamingFileLineObjectAndField) {
    const std::string scene = std::string(R"({ "objects": [
  { "name": "GameController", "components": [ { "type": "CallBoard" } ] },
  { "name": "Canvas", "children": [
    { "name": "Pause", "components": [ { "type": "Button", "onClick":
      )") + GetParam().calls + " } ] } ] } ] }";
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::loadSceneText(scene, "scenes/bad.json", error));
    // Compares the whole text, so a second message or an extra word fails as well as a wrong
    // place.
    EXPECT_EQ(error, "scenes/bad.json:" + std::to_string(GetParam().line) +
                         ": object /Canvas/Pause: component Button: field \"" + GetParam().field +
                         "\": " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BadBindingTest,
    ::testing::Values(
        BadBinding{"unknown_object",
                   R"([{"target": "/Nowhere", "component": "CallBoard", "operation": "Pause"}])", 5,
                   "onClick[0].target", "no object at /Nowhere"},
        BadBinding{"unknown_component_type",
                   R"([{"target": "/GameController", "component": "CallBored",
                        "operation": "Pause"}])",
                   5, "onClick[0].component", "unknown component type \"CallBored\""},
        BadBinding{"component_not_on_the_object",
                   R"([{"target": "/Canvas", "component": "CallBoard", "operation": "Pause"}])", 5,
                   "onClick[0].component", "the object at /Canvas has no CallBoard"},
        BadBinding{"unknown_operation",
                   R"([{"target": "/GameController", "component": "CallBoard",
                        "operation": "Pauze"}])",
                   6, "onClick[0].operation", "unknown operation 'Pauze' on CallBoard"},
        BadBinding{"unknown_operation_of_an_object",
                   R"([{"target": "/Canvas", "operation": "SetEnabled", "argument": true}])", 5,
                   "onClick[0].operation",
                   "unknown operation 'SetEnabled' on an object (an object has only SetActive; "
                   "name a \"component\" for the others)"},
        BadBinding{"text_for_a_whole_number",
                   R"([{"target": "/GameController", "component": "CallBoard",
                        "operation": "Level", "argument": "two"}])",
                   6, "onClick[0].argument", "operation 'Level' on CallBoard takes a whole number"},
        BadBinding{"fraction_for_a_whole_number",
                   R"([{"target": "/GameController", "component": "CallBoard",
                        "operation": "Level", "argument": 2.5}])",
                   6, "onClick[0].argument", "operation 'Level' on CallBoard takes a whole number"},
        BadBinding{"number_for_set_active",
                   R"([{"target": "/Canvas", "operation": "SetActive", "argument": 1}])", 5,
                   "onClick[0].argument", "operation 'SetActive' of an object takes true or false"},
        BadBinding{"argument_to_an_operation_without_one",
                   R"([{"target": "/GameController", "component": "CallBoard",
                        "operation": "Pause", "argument": 1}])",
                   6, "onClick[0].argument", "operation 'Pause' on CallBoard takes no argument"},
        BadBinding{"missing_argument",
                   R"([{"target": "/GameController", "component": "CallBoard",
                        "operation": "Say"}])",
                   5, "onClick[0]", "operation 'Say' on CallBoard needs an \"argument\": a text"},
        BadBinding{"misspelt_member_of_the_second_call",
                   R"([{"target": "/Canvas", "operation": "SetActive", "argument": true},
                       {"target": "/Canvas", "operation": "SetActive", "argumnet": true}])",
                   6, "onClick[1].argumnet", "unknown field"},
        BadBinding{
            "not_a_list", R"({"target": "/Canvas", "operation": "SetActive", "argument": true})", 5,
            "onClick", "expected a list of calls [ { \"target\": ..., \"operation\": ... } ]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

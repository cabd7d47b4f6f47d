/*
 * Moves the button focus with keys and a controller and checks what gets pressed. The scene is
 * built from JSON text in SetUp, and each button's click switches on a marker object that starts
 * inactive. Tests send input through tap and pad, which run the frames that handle it, then read
 * the focus by name and look for the markers. A marker is not switched off again within a test, so
 * a missing one shows that its button has not been pressed at all so far.
 */
#include "engine/ui/focus_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/ui_system.h"
#include "tests/support/engine_test.h"

namespace {

// Three buttons in a row (Left, Middle, Right) and a Back button above them; each click shows
// its own marker. A Cover panel can lie over the row.
std::string buttonAt(const char* name, int x, int y) {
    // The name goes into the JSON unescaped, so it must hold no quotes or backslashes. It also
    // forms the click target: "Left" switches on /LeftPressed, which the scene has to contain.
    return std::string(R"({ "name": ")") + name + R"(", "components": [
        { "type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [120, 60] },
        { "type": "Image" },
        { "type": "Button", "onClick": [ { "target": "/)" +
           name + R"(Pressed", "operation": "SetActive", "argument": true } ] } ] })";
}

class FocusNavigationTest : public tj::test::EngineTest {
  protected:
    // Done here rather than in a constructor because ASSERT_TRUE returns from the function, which
    // a constructor does not allow. A scene that fails to load thus stops the test before
    // navigation is looked up.
    void SetUp() override {
        const std::string scene = R"({ "objects": [
          { "name": "Canvas", "components": [ { "type": "Canvas" },
              { "type": "FocusNavigation", "backButtons": [ "/Canvas/Back" ] } ], "children": [ )" +
                                  buttonAt("Left", -200, 0) + "," + buttonAt("Middle", 0, 0) + "," +
                                  buttonAt("Right", 200, 0) + "," + buttonAt("Back", -500, 300) +
                                  R"(,
            { "name": "Cover", "active": false, "components": [
                { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                { "type": "Image" } ] } ] },
          { "name": "LeftPressed", "active": false }, { "name": "MiddlePressed", "active": false },
          { "name": "RightPressed", "active": false }, { "name": "BackPressed", "active": false } ] })";
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), scene, "focus", error))
            << error;
        engine.runFrame(kFrame);
        navigation = eng::GameObject::find("/Canvas")->getComponent<eng::FocusNavigation>();
    }
    // Holds the key for one frame and lets go for another. Without the released frame a second tap
    // of the same key would look like one long press, and repeated Tabs would not count.
    void tap(eng::Key key) {
        auto& input = eng::InputSystem::current();
        input.setKey(key, true);
        engine.runFrame(kFrame);
        input.setKey(key, false);
        engine.runFrame(kFrame);
    }
    void pad(eng::ControllerButton button) {
        auto& c = eng::InputSystem::current().controller(0);
        c.setButton(button, true);
        engine.runFrame(kFrame);
        c.setButton(button, false);
        engine.runFrame(kFrame);
    }
    // Empty when nothing has the focus, so tests can compare with "" instead of checking for null.
    std::string focused() const {
        return navigation->focused() ? navigation->focused()->gameObject().name() : "";
    }
    // find passes over inactive objects, so the marker is found once a click has made it active.
    static bool pressed(const char* name) {
        return eng::GameObject::find(std::string("/") + name + "Pressed") != nullptr;
    }

    static constexpr float kFrame = 1.0f / 60;
    eng::Engine engine;
    // Points to a component owned by the scene; set in SetUp after loading.
    eng::FocusNavigation* navigation = nullptr;
};

TEST_F(FocusNavigationTest, ArrowsAndTheDpadMoveTheFocusAndEnterOrAPressIt) {
    EXPECT_EQ(focused(), "");
    tap(eng::Key::RightArrow);  // the first move focuses the top-left button
    EXPECT_EQ(focused(), "Back");
    tap(eng::Key::Tab);
    EXPECT_EQ(focused(), "Left");
    tap(eng::Key::RightArrow);
    EXPECT_EQ(focused(), "Middle");
    // Navigation and the UI system each report a focus, and the two must agree.
    EXPECT_EQ(engine.system<eng::UiSystem>().focus(), navigation->focused());  // drawn with a ring
    pad(eng::ControllerButton::DpadRight);
    EXPECT_EQ(focused(), "Right");
    tap(eng::Key::RightArrow);  // nothing further right
    EXPECT_EQ(focused(), "Right");
    tap(eng::Key::Return);
    EXPECT_TRUE(pressed("Right"));
    // Goes back from Right to Middle so that A presses a button other than the one Return did.
    // Left had the focus earlier but was not pressed, which shows that moving the focus does not
    // click.
    tap(eng::Key::LeftArrow);
    pad(eng::ControllerButton::A);
    EXPECT_TRUE(pressed("Middle"));
    EXPECT_FALSE(pressed("Left"));
}

TEST_F(FocusNavigationTest, EscapeAndBPressTheBackButtonOnlyWhileAClickCouldReachIt) {
    // Cover starts inactive, so a lookup by full path would not find it; the search goes through
    // its parent's transform instead. It is stretched over the whole canvas and comes last among
    // the children, so it lies on top of all four buttons.
    eng::GameObject::find("/Canvas")->transform().find("Cover")->gameObject().setActive(true);
    tap(eng::Key::Escape);
    EXPECT_FALSE(pressed("Back"));
    tap(eng::Key::Tab);
    EXPECT_EQ(focused(), "");  // nothing under the cover takes the focus
    eng::GameObject::find("/Canvas")->transform().find("Cover")->gameObject().setActive(false);
    // Nothing has the focus at this point, so B reaches the back button through the backButtons
    // list and not through the focus.
    pad(eng::ControllerButton::B);
    EXPECT_TRUE(pressed("Back"));
}

// A dropdown (a language menu) below the row: a controller or the keyboard steps its options.
TEST_F(FocusNavigationTest, EnterOnADropdownPicksItsNextOptionAndWrapsAround) {
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), R"({ "objects": [
      { "name": "Picker", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Language", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [200, 50] },
            { "type": "Image" }, { "type": "Dropdown", "options": ["A", "B", "C"] } ] } ] } ] })",
                                             "dropdown", error))
        << error;
    engine.runFrame(kFrame);
    auto* dropdown = eng::GameObject::find("/Picker")
                         ->transform()
                         .find("Language")
                         ->gameObject()
                         .getComponent<eng::Dropdown>();
    // The dropdown sits on a second canvas without a FocusNavigation of its own, so reaching it
    // shows that Tab crosses from one canvas to another.
    for (int i = 0; i < 5; ++i) tap(eng::Key::Tab);  // Back, Left, Middle, Right, Language
    ASSERT_EQ(focused(), "Language");
    tap(eng::Key::Return);
    EXPECT_EQ(dropdown->value(), 1);
    // Steps the value from 1 to 2, the last of three options, so the Return that follows has to
    // wrap to 0. Key and controller act on the same value.
    pad(eng::ControllerButton::A);
    tap(eng::Key::Return);
    EXPECT_EQ(dropdown->value(), 0);
}

}  // namespace

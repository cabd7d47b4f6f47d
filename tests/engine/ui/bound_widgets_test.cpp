// Widgets from a scene file make the calls bound to them when the pointer works them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serialize/scene_loader.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_fixture.h"
#include "tests/support/call_board.h"

namespace {

using eng::GameObject;
using eng::Vector2;
using tj::test::CallBoard;
using Log = std::vector<std::string>;

// A button at (400, 200), a slider from x = 100 to 300 at height 400 and a dropdown at
// (800, 400), in reference pixels from the bottom left.
const char* const kPanel = R"({"objects": [
  {"name": "Board", "components": [{"type": "CallBoard"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Retry", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [400, 200], "sizeDelta": [240, 80]},
      {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": "/Board", "component": "CallBoard", "operation": "Level", "argument": 3},
        {"target": "/Canvas/Retry", "operation": "SetActive", "argument": false}]}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [200, 400], "sizeDelta": [200, 20]},
      {"type": "Image"},
      {"type": "Slider", "maxValue": 10, "onValueChanged": [
        {"target": "/Board", "component": "CallBoard", "operation": "Volume"},
        {"target": "/Board", "component": "CallBoard", "operation": "Volume", "argument": 1},
        {"target": "/Board", "component": "CallBoard", "operation": "Say",
         "argument": "moved"}]}]},
    {"name": "Voice", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [800, 400], "sizeDelta": [160, 30]},
      {"type": "Image"},
      {"type": "Dropdown", "options": ["English", "Deutsch", "Français"], "onValueChanged": [
        {"target": "/Board", "component": "CallBoard", "operation": "Level"}]}]}]}]})";

// Loads the panel into the active scene and leaves the tests to work it with the pointer. The
// CallBoard log is reached through a static call and shared between tests, so it is emptied both
// before and after each one.
class BoundWidgetsTest : public tj::test::UiTest {
  protected:
    BoundWidgetsTest() {
        std::string error;
        EXPECT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), kPanel, "panel", error))
            << error;
        CallBoard::log().clear();
    }
    ~BoundWidgetsTest() override { CallBoard::log().clear(); }
};

TEST_F(BoundWidgetsTest, AClickThroughThePointerMakesTheButtonsCalls) {
    // The tap lands on the button's centre. Its two calls run in the order listed: the board logs
    // its name, the operation and the argument, then SetActive hides the button. That call names
    // no component, so it acts on the object itself.
    tap({400, 200});
    EXPECT_EQ(CallBoard::log(), (Log{"Board Level 3"}));
    // find passes over inactive objects, so a null result here means hidden, not destroyed.
    EXPECT_FALSE(GameObject::find("/Canvas/Retry")) << "the button hid itself";
    tap({400, 200});
    EXPECT_EQ(CallBoard::log().size(), 1u) << "a hidden button takes no click";
}

TEST_F(BoundWidgetsTest, ASliderHandsItsNewValueToCallsWithoutAnArgument) {
    // The slider runs from 0 at x = 100 to 10 at x = 300, so x = 150 gives 50 / 200 * 10 = 2.5 and
    // x = 250 gives 7.5. A binding with an argument of its own sends that instead, hence "Volume
    // 1" both times. The release changes no value and adds no calls.
    press({150, 400});
    drag({250, 400});
    release({250, 400});
    EXPECT_EQ(CallBoard::log(), (Log{"Board Volume 2.5", "Board Volume 1", "Board Say moved",
                                     "Board Volume 7.5", "Board Volume 1", "Board Say moved"}));
}

TEST_F(BoundWidgetsTest, ADropdownHandsThePickedOptionToItsCalls) {
    tap({800, 400});
    // The list must be open before an item has a rectangle to dereference, so the tap comes first.
    // Index 2 is the third option.
    const eng::ScreenRect item = *ui.listItemRect(2);
    // Screen rectangles measure y down from the top, while the pointer measures it up from the
    // bottom, so the item's centre is flipped over the 720 high screen.
    tap({item.x + item.width / 2, 720 - (item.y + item.height / 2)});
    auto* voice = GameObject::find("/Canvas/Voice")->getComponent<eng::Dropdown>();
    // A change from code makes the bound calls just as a pick does, and setValueWithoutNotify
    // changes the value silently. So the log holds 2 from the pick and 1 from here, but no 0.
    voice->setValue(1);
    voice->setValueWithoutNotify(0);
    EXPECT_EQ(CallBoard::log(), (Log{"Board Level 2", "Board Level 1"}));
}

}  // namespace

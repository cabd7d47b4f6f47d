/*
 * Loads UI scenes from JSON and checks that the components arrive with the right values and behave
 * like widgets built in code. One test reads a fixture file, records what is drawn and clicks the
 * loaded buttons; another follows fields and path references from inline JSON into live
 * components; the last expects a bad value to be refused. Loading goes into the engine's active
 * scene, after which objects are looked up by path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/serialize/scene_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_fixture.h"

namespace {

using eng::GameObject;

// A file that cannot be opened gives an empty string rather than an error here, so a wrong name
// shows up later, in the loading or the checks.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(TIDEJUMP_SOURCE_DIR) + "/tests/fixtures/ui/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class UiSceneFileTest : public tj::test::UiTest {
  protected:
    // A failed ASSERT returns from this helper only; the calling test carries on with whatever was
    // loaded.
    void load(const std::string& text) {
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), text, "ui scene", error))
            << error;
    }
    /// Presses and releases the mouse at the centre of an object's rectangle.
    void clickCentreOf(const GameObject& object) {
        // The frame is in screen pixels with y downwards, which is what the pointer state takes,
        // so the fixture's screen() must not be applied again. The object must have a frame, since
        // the result is used unchecked.
        const eng::ScreenRect r = ui.frameOf(object)->rect;
        const eng::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        ui.setPointer(eng::PointerState::mouse(centre, true, true, false));
        ui.setPointer(eng::PointerState::mouse(centre, false, false, true));
    }
};

TEST_F(UiSceneFileTest, BoxLabelAndButtonsAreDrawnAndOnlyTheInteractableButtonClicks) {
    load(readFixture("box_label_button.json"));
    tj::test::RecordingPainter painter{1280, 720};
    ui.setPainter(&painter);
    ui.render();
    // The painter is a local, while the UI system belongs to the fixture and outlives it, so the
    // pointer is taken back before the test ends. The recorded calls stay readable.
    ui.setPainter(nullptr);

    // Calls are recorded in drawing order, from back to front, so the indices below rely on the
    // order of the objects in the fixture file.
    ASSERT_EQ(painter.calls.size(), 6u);  // background, box, title, play, its label, locked
    const auto& box = painter.calls[1];
    EXPECT_FLOAT_EQ(box.rect.x, 140);
    // The box's centre is 480 above the bottom and its half height is 75, so its top edge is at
    // 165 when y is counted downwards.
    EXPECT_FLOAT_EQ(box.rect.y, 720 - 480 - 75);
    EXPECT_FLOAT_EQ(box.color.r, 0.9f);
    EXPECT_EQ(painter.calls[2].text, "TIDEJUMP");
    EXPECT_FLOAT_EQ(painter.calls[2].pixelSize, 64);
    EXPECT_EQ(painter.calls[4].text, "Play");
    EXPECT_FLOAT_EQ(painter.calls[5].color.a, 0.5f) << "the locked button is drawn disabled";

    int played = 0, unlocked = 0;
    GameObject& play = *GameObject::find("/Canvas/Play");
    GameObject& locked = *GameObject::find("/Canvas/Locked");
    play.getComponent<eng::Button>()->onClick.addListener([&] { ++played; });
    locked.getComponent<eng::Button>()->onClick.addListener([&] { ++unlocked; });
    clickCentreOf(play);
    clickCentreOf(locked);
    EXPECT_EQ(played, 1);
    EXPECT_EQ(unlocked, 0);
}

TEST_F(UiSceneFileTest, WidgetFieldsAndReferencesLoad) {
    // The slider names its fill, and the dropdown its caption, by the path of a child that comes
    // later in the text. Such references can only be resolved once the children exist.
    load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 4}],
      "children": [
        {"name": "Group", "components": [{"type": "CanvasGroup", "alpha": 0.25,
                                          "interactable": false, "blocksRaycasts": false}]},
        {"name": "Loading", "components": [{"type": "Image"},
            {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 40, "wholeNumbers": true,
             "fillRect": "/Canvas/Loading/Fill", "targetGraphic": "/Canvas/Loading"}],
         "children": [{"name": "Fill", "components": [{"type": "RectTransform"},
                                                      {"type": "Image", "fillMethod": "Radial360",
                                                       "fillAmount": 0.3}]}]},
        {"name": "Voice", "components": [{"type": "Image"},
            {"type": "Dropdown", "options": ["One", "Two"], "value": 1,
             "captionText": "/Canvas/Voice/Caption"}],
         "children": [{"name": "Caption", "components": [{"type": "Text"}]}]}
      ]}]})");
    EXPECT_EQ(GameObject::find("/Canvas")->getComponent<eng::Canvas>()->sortingOrder, 4);
    auto* group = GameObject::find("/Canvas/Group")->getComponent<eng::CanvasGroup>();
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FALSE(group->interactable || group->blocksRaycasts);

    auto* slider = GameObject::find("/Canvas/Loading")->getComponent<eng::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 40);
    EXPECT_TRUE(slider->wholeNumbers);
    // (40 - 0) / (100 - 0) = 0.4. The value comes before fillRect in the text, so the fill has to
    // be brought up to date after the reference is set.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.4f) << "the fill follows the loaded value";
    EXPECT_EQ(slider->shownGraphic(),
              GameObject::find("/Canvas/Loading")->getComponent<eng::Image>());
    auto* fill = GameObject::find("/Canvas/Loading/Fill")->getComponent<eng::Image>();
    EXPECT_EQ(fill->fillMethod, eng::FillMethod::Radial360);

    auto* dropdown = GameObject::find("/Canvas/Voice")->getComponent<eng::Dropdown>();
    EXPECT_EQ(dropdown->options(), (std::vector<std::string>{"One", "Two"}));
    // Options count from 0, so value 1 picks "Two", and the loaded caption object shows it without
    // any click.
    EXPECT_EQ(dropdown->captionText->text, "Two");
}

TEST_F(UiSceneFileTest, UnknownFillMethodIsRejectedWithItsName) {
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::addToScene(
        engine.activeScene(),
        R"({"objects": [{"name": "Bar", "components": [{"type": "Image", "fillMethod": "Diagonal"}]}]})",
        "bad.json", error));
    // The message must name the field and offer accepted values. Radial360 does not occur in the
    // input, so it can only come from the loader's own list.
    EXPECT_NE(error.find("fillMethod"), std::string::npos) << error;
    EXPECT_NE(error.find("Radial360"), std::string::npos) << error;
}

}  // namespace

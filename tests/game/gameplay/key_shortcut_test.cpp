/*
 * Runs key shortcuts end to end: a JSON scene is loaded into a fresh engine, keys are tapped
 * through the input system, and the tests then look at which objects have become active. A tap has
 * to travel from the input state through the shortcut to a button and on to that button's onClick
 * operation, so a break anywhere on that path shows up as a wrong panel state. Loading has to come
 * first, because it also runs the first frame before a key goes down.
 */
#include "game/gameplay/key_shortcut.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input_system.h"
#include "engine/platform/log.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/button.h"
#include "tests/support/engine_test.h"

namespace {

// A pause button in the top right corner that opens a full-screen pause panel; the panel's
// resume button closes it again. A cover over the whole screen can hide the pause button, and
// a boost button starts out of use.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Pause", "components": [
        { "type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
          "anchoredPosition": [-20, -20], "sizeDelta": [70, 70] },
        { "type": "Image" },
        { "type": "Button", "onClick": [
            { "target": "/Canvas/PauseMenu", "operation": "SetActive", "argument": true } ] } ] },
    { "name": "Boost", "components": [
        { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "anchoredPosition": [-20, 20], "sizeDelta": [100, 100] },
        { "type": "Image" },
        { "type": "Button", "interactable": false, "onClick": [
            { "target": "/Canvas/Boosted", "operation": "SetActive", "argument": true } ] } ] },
    { "name": "Boosted", "active": false },
    { "name": "Cover", "active": false, "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.5] } ] },
    { "name": "PauseMenu", "active": false, "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.5] } ],
      "children": [
        { "name": "Resume", "components": [
            { "type": "RectTransform", "anchoredPosition": [0, 0], "sizeDelta": [200, 60] },
            { "type": "Image" },
            { "type": "Button", "onClick": [
                { "target": "/Canvas/PauseMenu", "operation": "SetActive", "argument": false } ] } ] } ] } ] },
  { "name": "Shortcuts", "components": [
      { "type": "KeyShortcut", "key": "Escape",
        "buttons": [ "/Canvas/PauseMenu/Resume", "/Canvas/Pause" ] },
      { "type": "KeyShortcut", "key": "N", "buttons": [ "/Canvas/Boost" ] } ] } ] })";

class KeyShortcutTest : public tj::test::EngineTest {
  protected:
    // A failed assertion leaves this helper but not the test that called it; the message from the
    // loader is then in the test output.
    void load(const std::string& scene = kScene) {
        std::string error;
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), scene, "shortcuts", error))
            << error;
        engine.runFrame(kFrame);
    }
    // The key is held for one frame and released for another. Without the second frame a following
    // press of the same key would look like one long hold instead of a new press.
    void press(eng::Key key) {
        auto& input = eng::InputSystem::current();
        input.setKey(key, true);
        engine.runFrame(kFrame);
        input.setKey(key, false);
        engine.runFrame(kFrame);
    }
    // A path that finds nothing counts as not shown, and an active object under an inactive parent
    // does too.
    bool shown(const char* path) {
        eng::GameObject* object = eng::GameObject::find(path);
        return object && object->activeInHierarchy();
    }

    static constexpr float kFrame = 1.0f / 60;
    eng::Engine engine;
    // Declared after the engine, so it is constructed later and destroyed first.
    eng::LogCapture log;
};

TEST_F(KeyShortcutTest, EscapeOpensThePausePanelAndClosesItInTurn) {
    load();
    // The shortcut lists Resume before Pause. With the panel closed Resume is inactive, so Pause
    // is pressed and opens it; with the panel open Resume comes first and closes it. If one tap
    // pressed both, the second tap would close the panel and open it again.
    for (bool open : {true, false, true}) {
        press(eng::Key::Escape);
        EXPECT_EQ(shown("/Canvas/PauseMenu"), open);
    }
    EXPECT_EQ(log.count(eng::LogLevel::Error), 0);
}

TEST_F(KeyShortcutTest, AButtonUnderAPanelOrOutOfUseIsNotPressed) {
    load();
    // The cover is still inactive, so it is reached through its parent's transform; once it is
    // active, the path lookup further down finds it.
    eng::GameObject::find("/Canvas")->transform().find("Cover")->gameObject().setActive(true);
    press(eng::Key::Escape);
    EXPECT_FALSE(shown("/Canvas/PauseMenu")) << "the cover keeps a click from the pause button";
    press(eng::Key::N);
    EXPECT_FALSE(shown("/Canvas/Boosted")) << "the boost button is out of use";

    eng::GameObject::find("/Canvas/Cover")->setActive(false);
    // With both obstacles removed the same keys work, which shows that the earlier taps failed
    // because of the cover and the flag and not because of a wrong path or key.
    eng::GameObject::find("/Canvas/Boost")->getComponent<eng::Button>()->interactable = true;
    press(eng::Key::N);
    EXPECT_TRUE(shown("/Canvas/Boosted"));
    press(eng::Key::Escape);
    EXPECT_TRUE(shown("/Canvas/PauseMenu"));
}

TEST_F(KeyShortcutTest, AnUnknownKeyNameIsReportedAndStandsForNothing) {
    std::string scene = kScene;
    // Eight characters are the six letters of the name plus its two quotes. The first match is the
    // shortcut's key, so the rest of the scene stays as it was.
    scene.replace(scene.find("\"Escape\""), 8, "\"Escpae\"");
    load(scene);
    EXPECT_TRUE(log.contains("\"Escpae\" is not a key name", eng::LogLevel::Error));
    press(eng::Key::Escape);
    EXPECT_FALSE(shown("/Canvas/PauseMenu"));
}

}  // namespace

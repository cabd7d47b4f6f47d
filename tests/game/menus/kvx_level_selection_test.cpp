/*
 * Works the level selection menu through clicks and direct calls, and checks which buttons are
 * usable, which level they choose and which scene follows. Apart from one test that builds a small
 * scene of its own, the tests save some progress, open the LevelSelection scene and run one frame
 * before they look at it. Results are read from the buttons, the active scene, GameManager and the
 * stored preferences.
 */
#include "game/menus/kvx_level_selection.h"

#include <string>
#include <vector>

#include "engine/platform/preferences.h"
#include "game/state/game_keys.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

class LevelSelectionTest : public MenuScene {
  protected:
    // The progress takes the way through the save: it is written, then Instance is cleared before
    // the scene opens, so the menu cannot simply find these values in memory.
    void start(int level = 1, int level2 = 1, bool all = false) {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Level = level;
        SaveData::Instance->Level2 = level2;
        SaveData::Instance->UnlockLevels = all;
        KVX_SaveLoad::SaveProgress();
        SaveData::Instance.reset();
        open("LevelSelection");
        selection = object("/LevelController")->getComponent<KVX_LevelSelection>();
        frames(1);
    }
    // Follows every reference without a check, so all entries of the list have to be set.
    static int enabledCount(const std::vector<eng::Ref<eng::Button>>& buttons) {
        int count = 0;
        for (const auto& b : buttons) count += b->interactable ? 1 : 0;
        return count;
    }

    KVX_LevelSelection* selection = nullptr;
};

TEST_F(LevelSelectionTest, ButtonsAreEnabledAsFarAsTheProgressGoes) {
    struct Case {
        int level, level2;
        bool all;
        int career, mega;
    };
    // Progress beyond the last button is capped, so level 25 enables 10, and a level of 0 enables
    // none. UnlockLevels overrides the progress: levels 1 and 1 still give 10 and 10.
    for (Case c : {Case{1, 1, false, 1, 1}, Case{4, 0, false, 4, 0}, Case{25, 2, false, 10, 2},
                   Case{1, 1, true, 10, 10}}) {
        start(c.level, c.level2, c.all);
        EXPECT_EQ(enabledCount(selection->LevelButtons), c.career) << c.level;
        EXPECT_EQ(enabledCount(selection->LevelButtons2), c.mega) << c.level2;
        // A locked button hides its number (its first child) and a click on it starts nothing.
        if (!c.all && c.level < 10) {
            // The button right after the last open one, such as button 5 for level 4. The
            // condition above keeps the level below 10, so such a button exists.
            const std::string locked =
                "/Canvas/StuntPanel/Card/Levels/" + std::to_string(c.level + 1);
            // Opens the mode's panel first, so that the number is hidden by the lock and not by a
            // closed panel.
            selection->CareerMode();
            EXPECT_FALSE(shown(locked + "/Open"));
            EXPECT_FALSE(click(locked));
            EXPECT_FALSE(shown("/Canvas/LoadingScreen"));
        }
    }
}

TEST_F(LevelSelectionTest, ButtonsAreNumberedByTheNumbersInTheirNamesNotTheirPlace) {
    // Buttons 9, 2, 12 and 5 in that order: they play levels 3, 1, 4 and 2.
    std::string buttons;
    // The names are chosen so that the possible orders differ: by place 9, 2, 12, 5, as text 12,
    // 2, 5, 9 and by number 2, 5, 9, 12.
    for (const char* name : {"9", "2", "12", "5"})
        buttons += std::string(buttons.empty() ? "" : ",") + R"({ "name": ")" + name +
                   R"(", "components": [ { "type": "Image" }, { "type": "Button" } ] })";
    const std::string scene = R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Levels", "children": [ )" +
                              buttons + R"( ] } ] },
      { "name": "Controller", "components": [ { "type": "KVX_LevelSelection",
          "NextScene": "GamePlay", "LevelsPanel": "/Canvas/Levels" } ] } ] })";
    std::string error;
    auto loaded = eng::SceneLoader::loadSceneText(scene, "levels", error);
    ASSERT_TRUE(loaded) << error;
    // The scene is handed over to the engine here, so loaded must not be used afterwards.
    engine.activateScene(std::move(loaded));
    frames(1);
    selection = object("/Controller")->getComponent<KVX_LevelSelection>();
    std::vector<std::string> names;
    for (const auto& b : selection->LevelButtons) names.push_back(b->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"2", "5", "9", "12"}));
    // The level is the button's place in the sorted list, counted from 1: button 9 comes third and
    // plays level 3.
    for (auto [name, level] : {std::pair{"9", 3}, std::pair{"12", 4}, std::pair{"2", 1}}) {
        ASSERT_TRUE(click(std::string("/Canvas/Levels/") + name));
        EXPECT_EQ(GameManager::Instance().CurrentLevel, level) << name;
    }
}

TEST_F(LevelSelectionTest, ALevelLoadsTheGameplaySceneSixSecondsLaterAsALevel) {
    start();
    ASSERT_TRUE(click("/Canvas/Career"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::FreeMode, -1), 0);
    ASSERT_TRUE(click("/Canvas/StuntPanel/Card/Levels/1"));
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_TRUE(shown("/Canvas/LoadingScreen"));
    // The two waits enclose the six-second delay: at 5.5 s the menu is still active, at 6.5 s the
    // level has loaded.
    seconds(5.5f);
    EXPECT_EQ(activeScene(), "LevelSelection");
    seconds(1);
    EXPECT_EQ(activeScene(), "GamePlay");
}

TEST_F(LevelSelectionTest, FreeRideWritesFreeModeUntilAModeIsChosen) {
    start();
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::FreeMode, -1), 0);  // written on the first visit
    // Called twice because the second call has to leave the 1 in place; a toggle would fail here.
    for (int i = 0; i < 2; ++i) {
        selection->FreeMode();
        EXPECT_EQ(eng::Preferences::getInt(PrefKeys::FreeMode, -1), 1);
    }
    selection->MegaRampMode();
    EXPECT_EQ(eng::Preferences::getInt(PrefKeys::FreeMode, -1), 0);
}

TEST_F(LevelSelectionTest, BackClosesTheStuntPanelThenTheMegaRampPanelThenLeaves) {
    start();
    // Both panels are opened at once, so that each press shows which of them is closed first.
    object("/Canvas/StuntPanel")->setActive(true);
    object("/Canvas/MegaRampPanel")->setActive(true);
    selection->BackBtn();
    EXPECT_FALSE(shown("/Canvas/StuntPanel"));
    EXPECT_TRUE(shown("/Canvas/MegaRampPanel"));
    selection->BackBtn();
    EXPECT_FALSE(shown("/Canvas/MegaRampPanel"));
    // A scene change shows only after a frame, so this one proves that closing the second panel
    // did not also leave the menu.
    frames(1);
    EXPECT_EQ(activeScene(), "LevelSelection");
    selection->BackBtn();
    frames(1);
    EXPECT_EQ(activeScene(), "PlayerSelection");
}

}  // namespace

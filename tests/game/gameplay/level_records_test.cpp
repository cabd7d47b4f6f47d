/*
 * Loads one JSON scene into an engine and compares the records it fills, value by value, with what
 * the text says. A probe component exposes the records as reflected fields, so the scene loader
 * writes them and the tests read them straight from the probe. The fixture first puts the icon and
 * the sound that the scene refers to into a temporary content folder, then loads the scene and
 * picks the probe from the Controller object. Each test gets a freshly loaded scene, so the tests
 * share the scene text but no loaded objects.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"
#include "engine/serialize/scene_loader.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_dialogues.h"
#include "game/gameplay/game_over.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/player__attributes.h"
#include "game/gameplay/sfx_objects.h"
#include "game/state/player_attributes.h"
#include "tests/support/engine_test.h"
#include "tests/support/silent_wav.h"

namespace {

// Carries one field of every level record, as the gameplay controller does.
class LevelRecordsProbe : public eng::Component {
  public:
    std::vector<Level_Data> Levels;
    std::vector<GameOver> States;
    Game_Dialogues Dialogues;
    SFX_Objects Sounds;
    // Player_Attributes and PlayerAttributes are two distinct types: the first ties a bike to its
    // on-screen controls, the second carries its name, ratings and unlock terms.
    std::vector<Player_Attributes> Players;
    std::vector<PlayerAttributes> Catalogue;

    // The member names passed to the visitor are also the keys of the LevelRecordsProbe entry in
    // kScene, so renaming a member means changing the scene text as well.
    void reflect(eng::FieldVisitor& v) override {
        TJ_FIELD(v, Levels);
        TJ_FIELD(v, States);
        TJ_FIELD(v, Dialogues);
        TJ_FIELD(v, Sounds);
        TJ_FIELD(v, Players);
        TJ_FIELD(v, Catalogue);
    }
};
// Registration is what lets the scene text create the probe by the type name "LevelRecordsProbe".
TJ_REGISTER_COMPONENT(LevelRecordsProbe);

// Values with a leading slash are object paths from the scene root, while the icon and the sound
// are paths below the content root. The same kind of path fills different references: "/Level1"
// yields the object itself, "/Canvas/Logo" the Image on that object. The null entries and the
// second level, which gives only Minutes, are there to show what stays empty.
const char* kScene = R"({
  "objects": [
    { "name": "Level1", "children": [ { "name": "Spawn", "position": [1, 2, 3] }, { "name": "Finish" },
                                      { "name": "Crate" }, { "name": "CrateSpot" } ] },
    { "name": "Canvas", "children": [
        { "name": "Logo", "components": [ { "type": "Image" } ] },
        { "name": "Reason", "components": [ { "type": "Text" } ] },
        { "name": "Timer", "components": [ { "type": "Text" } ] },
        { "name": "Instruction", "components": [ { "type": "Text" } ] },
        { "name": "Controls", "components": [ { "type": "CanvasGroup" } ] },
        { "name": "Panel" } ] },
    { "name": "Music" },
    { "name": "Bike" },
    { "name": "Controller", "tag": "GameController", "components": [ { "type": "LevelRecordsProbe",
      "Levels": [ { "LevelObject": "/Level1", "PrimaryPlayer": { "SpawnPoint": "/Level1/Spawn" },
                    "Items": [ { "Item": "/Level1/Crate", "SpawnPoint": "/Level1/CrateSpot" } ],
                    "Objectives": [ { "FinishPoint": "/Level1/Finish", "Instruction": "Jump the ramp" },
                                    { "FinishPoint": null, "Instruction": "" } ],
                    "isTimeBased": true, "Minutes": 1, "Seconds": 30, "GiveReward": true,
                    "RewardLevels": [ { "MinTime": 50, "MaxTime": 100,
                                        "RewardInfo": [ { "RewardType": "Coins", "RewardAmount": 500 },
                                                        { "RewardType": "Other", "RewardAmount": 1 } ] } ] },
                  { "Minutes": 2 } ],
      "States": [ { "Icon": "textures/icon.png", "Reason": "Time Up" } ],
      "Dialogues": { "LevelComplete": "/Canvas/Panel", "FinalComplete": "/Canvas/Panel",
                     "LevelFailed": "/Canvas/Panel", "HUD": "/Canvas/Panel", "ReasonObject": "/Canvas/Panel",
                     "GameOverLogo": "/Canvas/Logo", "GameOverText": "/Canvas/Reason",
                     "GameExit": "/Canvas/Panel", "PauseMenu": "/Canvas/Panel", "HelpScreen": "/Canvas/Panel",
                     "LoadingScreen": "/Canvas/Panel", "Timer_txt": "/Canvas/Timer",
                     "InstructionText": "/Canvas/Instruction" },
      "Sounds": { "BGMusicLoops": [ "/Music", "/Bike" ], "LevelCompleteSFX": "sounds/win.wav",
                  "LevelFailedSFX": null, "CountDown": "/Music" },
      "Players": [ { "PlayerObject": "/Bike", "isCanvasGroup": true, "_PlayerControlsGroup": "/Canvas/Controls",
                     "isGameObject": false, "_PlayerControlsObject": null } ],
      "Catalogue": [ { "Name": "Dirt Devil", "Info": "Win level 3", "PlayerObject": "/Bike", "Speed": 80,
                       "Handling": 60, "Acceleration": 70, "Locked": true, "UnlockThroughIAP": false,
                       "UnlockThroughCoins": true, "CoinsPrice": 5000 } ] } ] }
  ]
})";

class LevelRecordsTest : public tj::test::EngineTest {
  protected:
    // The content root and both asset files are in place before the scene is added, because the
    // scene names its texture and its clip relative to that root.
    void SetUp() override {
        eng::Paths::setContentRoot(content.path());
        std::filesystem::create_directories(content / "textures");
        std::string error;
        // Two by two pixels are enough: the width of 2 is read back later through the Icon
        // reference.
        ASSERT_TRUE(eng::Texture(2, 2).savePng(content / "textures" / "icon.png", error)) << error;
        tj::test::writeSilentWav(content / "sounds" / "win.wav");
        ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), kScene, "levels", error))
            << error;
        probe = eng::GameObject::find("Controller")->getComponent<LevelRecordsProbe>();
        // A fatal failure during SetUp makes gtest skip the test body, so the tests use probe
        // without checking it again.
        ASSERT_NE(probe, nullptr);
    }
    // Declared before the engine, so the folder exists before the engine is built and is removed
    // only after the engine is destroyed.
    eng::TempDirectory content{"tidejump-levels"};
    eng::Engine engine;
    LevelRecordsProbe* probe = nullptr;
};

TEST_F(LevelRecordsTest, ALevelIsFilledFromTheSceneFile) {
    // Sizes are asserted rather than expected, because the lines after them index into the vectors
    // and would read past the end of a shorter one.
    ASSERT_EQ(probe->Levels.size(), 2u);
    const Level_Data& level = probe->Levels[0];
    // References are compared by address: they have to lead to the very object in the scene, not
    // to one that looks the same.
    EXPECT_EQ(level.LevelObject.get(), eng::GameObject::find("Level1"));
    ASSERT_TRUE(level.PrimaryPlayer.SpawnPoint);
    // SpawnPoint refers to a component, so the check goes through the object that carries it.
    EXPECT_EQ(&level.PrimaryPlayer.SpawnPoint->gameObject(), eng::GameObject::find("Level1/Spawn"));
    ASSERT_EQ(level.Items.size(), 1u);
    EXPECT_EQ(level.Items[0].Item.get(), eng::GameObject::find("Level1/Crate"));
    EXPECT_EQ(&level.Items[0].SpawnPoint->gameObject(), eng::GameObject::find("Level1/CrateSpot"));
    ASSERT_EQ(level.Objectives.size(), 2u);
    EXPECT_EQ(level.Objectives[0].FinishPoint.get(), eng::GameObject::find("Level1/Finish"));
    EXPECT_EQ(level.Objectives[0].Instruction, "Jump the ramp");
    // A null finish point gives an empty reference but does not drop the objective, which is why
    // the list still has two entries.
    EXPECT_FALSE(level.Objectives[1].FinishPoint);
    EXPECT_EQ(level.Objectives[1].Instruction, "");
    EXPECT_TRUE(level.isTimeBased);
    // One minute and 30 seconds are stored as separate parts; 1 * 60 + 30 gives the 90 expected
    // here.
    EXPECT_EQ(level.Minutes * 60 + level.Seconds, 90);
    EXPECT_TRUE(level.GiveReward);
    ASSERT_EQ(level.RewardLevels.size(), 1u);
    const Reward_Data& band = level.RewardLevels[0];
    EXPECT_EQ(band.MinTime, 50);
    EXPECT_EQ(band.MaxTime, 100);
    ASSERT_EQ(band.RewardInfo.size(), 2u);
    // The scene gives reward types as words, which have to arrive as enum values and in the order
    // of the text.
    EXPECT_EQ(band.RewardInfo[0].RewardType, RewardTypes::Coins);
    EXPECT_EQ(band.RewardInfo[0].RewardAmount, 500);
    EXPECT_EQ(band.RewardInfo[1].RewardType, RewardTypes::Other);

    // Fields a level leaves out keep the record's empty defaults.
    const Level_Data& sparse = probe->Levels[1];
    EXPECT_EQ(sparse.Minutes, 2);
    EXPECT_FALSE(sparse.LevelObject);
    EXPECT_FALSE(sparse.PrimaryPlayer.SpawnPoint);
    EXPECT_TRUE(sparse.Objectives.empty());
    EXPECT_FALSE(sparse.isTimeBased);
    EXPECT_FALSE(sparse.GiveReward);
}

TEST_F(LevelRecordsTest, PanelsSoundsReasonsAndBikesAreFilledFromTheSceneFile) {
    ASSERT_EQ(probe->States.size(), 1u);
    ASSERT_TRUE(probe->States[0].Icon);
    EXPECT_EQ(probe->States[0].Icon->width(), 2);
    EXPECT_EQ(probe->States[0].Reason, "Time Up");

    const Game_Dialogues& ui = probe->Dialogues;
    eng::GameObject* panel = eng::GameObject::find("Canvas/Panel");
    // These nine references all name the one Panel in the scene, so a single loop compares them;
    // it walks over pointers and copies no reference.
    for (const auto* ref :
         {&ui.LevelComplete, &ui.FinalComplete, &ui.LevelFailed, &ui.HUD, &ui.ReasonObject,
          &ui.GameExit, &ui.PauseMenu, &ui.HelpScreen, &ui.LoadingScreen})
        EXPECT_EQ(ref->get(), panel);
    // The scene gives only the object's path, and the type of the field decides that the Image on
    // it is meant.
    EXPECT_EQ(ui.GameOverLogo.get(),
              eng::GameObject::find("Canvas/Logo")->getComponent<eng::Image>());
    EXPECT_EQ(ui.GameOverText.get(),
              eng::GameObject::find("Canvas/Reason")->getComponent<eng::Text>());
    EXPECT_EQ(ui.Timer_txt.get(), eng::GameObject::find("Canvas/Timer")->getComponent<eng::Text>());
    EXPECT_EQ(ui.InstructionText.get(),
              eng::GameObject::find("Canvas/Instruction")->getComponent<eng::Text>());

    const SFX_Objects& sounds = probe->Sounds;
    ASSERT_EQ(sounds.BGMusicLoops.size(), 2u);
    // Checking the second entry shows that the list keeps the order of the scene text, Music
    // before Bike.
    EXPECT_EQ(sounds.BGMusicLoops[1].get(), eng::GameObject::find("Bike"));
    ASSERT_TRUE(sounds.LevelCompleteSFX);
    // The 80 samples are those of the clip that SetUp wrote to sounds/win.wav, so the count shows
    // that the file itself was read.
    EXPECT_EQ(sounds.LevelCompleteSFX->samples(), 80);
    EXPECT_FALSE(sounds.LevelFailedSFX);
    EXPECT_EQ(sounds.CountDown.get(), eng::GameObject::find("Music"));

    ASSERT_EQ(probe->Players.size(), 1u);
    const Player_Attributes& bike = probe->Players[0];
    EXPECT_EQ(bike.PlayerObject.get(), eng::GameObject::find("Bike"));
    // Each way of giving the controls has its own flag and reference; this entry uses the canvas
    // group and leaves the object null.
    EXPECT_TRUE(bike.isCanvasGroup);
    EXPECT_EQ(bike._PlayerControlsGroup.get(),
              eng::GameObject::find("Canvas/Controls")->getComponent<eng::CanvasGroup>());
    EXPECT_FALSE(bike.isGameObject);
    EXPECT_FALSE(bike._PlayerControlsObject);

    ASSERT_EQ(probe->Catalogue.size(), 1u);
    const PlayerAttributes& entry = probe->Catalogue[0];
    EXPECT_EQ(entry.Name, "Dirt Devil");
    EXPECT_EQ(entry.Info, "Win level 3");
    EXPECT_EQ(entry.PlayerObject.get(), eng::GameObject::find("Bike"));
    // The three ratings differ, 80, 60 and 70, so a value that lands in the wrong field fails
    // here.
    EXPECT_EQ(entry.Speed, 80);
    EXPECT_EQ(entry.Handling, 60);
    EXPECT_EQ(entry.Acceleration, 70);
    EXPECT_TRUE(entry.Locked);
    EXPECT_FALSE(entry.UnlockThroughIAP);
    EXPECT_TRUE(entry.UnlockThroughCoins);
    EXPECT_EQ(entry.CoinsPrice, 5000);
}

}  // namespace

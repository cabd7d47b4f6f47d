/*
 * Puts LevelControlScript on a rider in a gameplay scene and feeds it trigger volumes, whose tag
 * or name decides the reaction. The finish swaps cameras, starts the celebration and wins the
 * level; a track trigger sets its piece moving; the coin reset only logs. Volumes that act once
 * have their box switched off by the handler. A separate fixture at the end loads tiny scenes to
 * count the warnings logged on creation.
 */
#include "game/track/level_control_script.h"

#include "engine/physics/box_collider.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "game/state/game_keys.h"
#include "game/track/heli_fans_rotation.h"
#include "game/track/track_movement.h"
#include "game/track/voice_over_controller.h"
#include "tests/game/gameplay/gameplay_scene_fixture.h"

namespace {

using eng::LogLevel;
using nlohmann::json;

/// The gameplay fixture on its one-objective level, with the bike's track reactions on a
/// rider object, a finish volume, a finish camera on its turning rig, the celebration effect,
/// a moving-track trigger and the coin-reset volume.
class LevelControlScriptTest : public GameplayScene {
  protected:
    LevelControlScriptTest() {
        game.CurrentLevel = 2;
        json& mainCamera = sceneObject("MainCamera");
        mainCamera["components"].insert(mainCamera["components"].begin(),
                                        json::object({{"type", "Camera"}}));
        // The camera hangs two levels below the rig, whose rotation starts disabled, so the finish
        // has to reach up from the camera to switch the turning on.
        objects.push_back(
            {{"name", "CameraRig"},
             {"components",
              {{{"type", "HeliFansRotation"}, {"enabled", false}, {"speed", 30}, {"y", true}}}},
             {"children",
              {{{"name", "Arm"},
                {"children",
                 {{{"name", "FinalCamera"},
                   {"components", {{{"type", "Camera"}, {"depth", 2}}}}}}}}}}});
        // The tagged parent stays active and only its child is off; the child coming on is how the
        // tests see the celebration start.
        objects.push_back(
            {{"name", "Confetti"}, {"tag", "WinParticles"}, {"children", {named("Burst", false)}}});
        objects.push_back(volume("FinishLine", "win"));
        json trigger = volume("Ramp", "TrackTrigger");
        trigger["children"] = {with("RampPiece", "TrackMovement")};
        objects.push_back(trigger);
        // This volume and the next share the same tag and collider, so only the name can set the
        // coin reset apart.
        objects.push_back(volume("ResetCoins", "Untagged"));
        objects.push_back(volume("Bush", "Untagged"));
        objects.push_back({{"name", "Rider"},
                           {"tag", "Player"},
                           {"components", {{{"type", "LevelControlScript"}}}}});
    }
    static json volume(const std::string& name, const std::string& tag) {
        return {{"name", name},
                {"tag", tag},
                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}};
    }
    LevelControlScript& rider() { return *object("Rider")->getComponent<LevelControlScript>(); }
    // The rider has no collider or rigid body of its own, so physics would report no entry for it
    // and the handler is called directly. A failed assertion leaves only this helper; the test
    // that called it carries on.
    void enter(const std::string& path) {
        auto* box = object(path)->getComponent<eng::BoxCollider>();
        ASSERT_NE(box, nullptr) << path;
        rider().onTriggerEnter(*box);
    }
    bool boxOn(const std::string& path) {
        return object(path)->getComponent<eng::BoxCollider>()->enabled();
    }
};

TEST_F(LevelControlScriptTest, CreationFindsTheFinishCameraAndTheEffectAndHidesTheCamera) {
    start();
    EXPECT_EQ(rider().FinalCamera.get(), object("CameraRig/Arm/FinalCamera"));
    EXPECT_EQ(rider().WinParticles.get(), object("Confetti"));
    EXPECT_FALSE(active("CameraRig/Arm/FinalCamera"));
}

TEST_F(LevelControlScriptTest, InFreeModeTheFinishCameraStaysOn) {
    // Set before start() because the script decides at creation whether to hide the camera.
    eng::Preferences::setInt(PrefKeys::FreeMode, 1);
    start();
    EXPECT_TRUE(active("CameraRig/Arm/FinalCamera"));
}

TEST_F(LevelControlScriptTest, TheFinishSwitchesToTheTurningFinishCameraAndWinsTheLevel) {
    start();
    frames(1);
    enter("FinishLine");
    EXPECT_FALSE(boxOn("FinishLine"));
    EXPECT_FALSE(active("MainCamera"));
    EXPECT_TRUE(active("CameraRig/Arm/FinalCamera"));
    EXPECT_TRUE(object("CameraRig")->getComponent<HeliFansRotation>()->enabled());
    // Cameras are listed from the lowest depth up. With depth 2 the finish camera comes to the
    // front only because the main camera has left the list.
    EXPECT_EQ(eng::Camera::allCameras().front()->gameObject().name(), "FinalCamera");
    EXPECT_TRUE(active("Confetti/Burst"));
    // This level has a single objective, so crossing the line takes the count to 0 and wins.
    EXPECT_EQ(game.Objectives, 0);
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_EQ(VoiceOverController::instance->winCalls(), 1);

    // Noted after the finish has enabled the rotation, so a difference four seconds later proves
    // that the rig really turns.
    eng::Quaternion rig = object("CameraRig")->transform().localRotation();
    seconds(4);
    EXPECT_NE(object("CameraRig")->transform().localRotation(), rig);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
}

TEST_F(LevelControlScriptTest, AMissingFinishCameraIsLoggedAndTheFinishStillWins) {
    // Counted back over Confetti, FinishLine, Ramp, ResetCoins, Bush and Rider. An object added
    // after the rig in the constructor shifts this position.
    objects.erase(objects.end() - 7);  // the camera rig
    start();
    EXPECT_TRUE(log.contains("no object named \"FinalCamera\"", LogLevel::Warning));
    enter("FinishLine");
    EXPECT_TRUE(active("MainCamera"));  // nothing to switch to: the ride stays in view
    EXPECT_TRUE(active("Confetti/Burst"));
    EXPECT_EQ(game.Objectives, 0);
    seconds(4);
    EXPECT_TRUE(active("Canvas/LevelComplete"));
}

TEST_F(LevelControlScriptTest, ATrackTriggerMovesItsPieceOnTheFirstEntryOnly) {
    start();
    TrackMovement& piece = *object("Ramp/RampPiece")->getComponent<TrackMovement>();
    enter("Ramp");
    EXPECT_TRUE(piece.MoveNow);
    EXPECT_TRUE(piece.ShowInstruction);
    EXPECT_FALSE(boxOn("Ramp"));

    // Its box is off, so physics reports no second entry; the piece is told nothing new.
    piece.MoveNow = piece.ShowInstruction = false;
    frames(1);
    EXPECT_FALSE(piece.MoveNow);
}

TEST_F(LevelControlScriptTest, TheCoinResetReportsEveryEntryAndOtherVolumesNothing) {
    start();
    // Entered twice on purpose: unlike the finish and the ramp, this box stays on, so each entry
    // adds a log line.
    enter("ResetCoins");
    enter("ResetCoins");
    enter("Bush");
    int lines = 0;
    for (const auto& entry : log.entries()) lines += entry.text == "Level Control Script";
    EXPECT_EQ(lines, 2);
    EXPECT_TRUE(boxOn("ResetCoins"));
    EXPECT_TRUE(boxOn("Bush"));
    EXPECT_TRUE(active("MainCamera"));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace

/// The bike's track reactions in a scene of a few plain objects, for what creation logs.
class LevelControlScriptCreationTest : public tj::test::EngineTest {
  protected:
    eng::Engine engine;
    eng::LogCapture log;
};

TEST_F(LevelControlScriptCreationTest, OnlyALevelsSceneIsToldThatItLacksTheFinishCameraAndEffect) {
    struct Case {
        const char* scene;
        // Two are expected in a level's scene, one for the missing camera and one for the missing
        // effect. The rows differ only in the object tagged GameController, which marks a scene as
        // a level.
        int warnings;
    };
    const Case cases[] = {
        // A ride without a level, such as the test track: no finish to show, nothing to say.
        {R"({ "objects": [ { "name": "Rider", "components": [ { "type": "LevelControlScript" } ] } ] })",
         0},
        // A level's scene: its gameplay controller's object is there.
        {R"({ "objects": [ { "name": "Controller", "tag": "GameController" },
                           { "name": "Rider", "components": [ { "type": "LevelControlScript" } ] } ] })",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The capture spans all rows, so it is emptied to keep one row's warnings out of the next
        // count.
        log.clear();
        std::string error;
        auto scene = eng::SceneLoader::loadSceneText(c.scene, "creation", error);
        ASSERT_TRUE(scene) << error;
        // Activation alone must produce the warnings; no frame runs before they are counted.
        engine.activateScene(std::move(scene));
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings);
    }
}

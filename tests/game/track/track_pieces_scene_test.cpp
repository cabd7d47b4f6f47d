// The track pieces as a level scene holds them: tests/fixtures/scenes/track_pieces.json.
#include <fstream>
#include <sstream>

#include "engine/physics/box_collider.h"
#include "engine/serialize/scene_loader.h"
#include "game/track/air_code.h"
#include "game/track/cam_movment.h"
#include "game/track/destroy_object.h"
#include "game/track/game_tutorial.h"
#include "game/track/heli_fans_rotation.h"
#include "game/track/level_control_script.h"
#include "game/track/object_rotator.h"
#include "game/track/reset_manager.h"
#include "game/track/second_scene.h"
#include "game/track/start_position_controller.h"
#include "game/track/track_movement.h"
#include "game/track/tutorial_collider_script.h"
#include "game/track/water_fail.h"
#include "track_test.h"

namespace {

// Returns the raw text rather than a scene, so that the bad-reference test can edit it before
// loading.
std::string fixtureText() {
    std::ifstream file(std::string(TIDEJUMP_SOURCE_DIR) +
                       "/tests/fixtures/scenes/track_pieces.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class TrackPiecesSceneTest : public tj::test::TrackTest {
  protected:
    // The engine takes over the loaded scene. Loading again starts a test round from fresh
    // objects, and references into the earlier scene must not be kept.
    void load(const std::string& text) {
        std::string error;
        auto scene = eng::SceneLoader::loadSceneText(text, "scenes/track_pieces.json", error);
        ASSERT_TRUE(scene) << error;
        engine.activateScene(std::move(scene));
    }
    /// The object at this path, active or not.
    eng::GameObject* find(const std::string& path) {
        // Only the first slash splits the path: "Cubes/Cube2" gives the root "Cubes" and the child
        // path "Cube2". Without a slash the whole path is the root's name.
        std::size_t slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        eng::GameObject* found = nullptr;
        // Goes through the roots itself because tests also need objects that are switched off. If
        // two roots share a name, the last match is returned.
        for (eng::GameObject* root : engine.activeScene().rootObjects()) {
            if (root->name() != rootName) continue;
            if (slash == std::string::npos) {
                found = root;
            } else if (auto* child = root->transform().find(path.substr(slash + 1))) {
                found = &child->gameObject();
            }
        }
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // The object must hold a T, since the result is a reference.
    template <class T>
    T& on(const std::string& path) {
        T* component = find(path)->getComponent<T>();
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    eng::Collider& box(const std::string& path) { return on<eng::BoxCollider>(path); }
};

TEST_F(TrackPiecesSceneTest, EveryPieceLoadsWithItsSceneValuesAndPlays) {
    load(fixtureText());
    auto& flight = on<CamMovment>("StuntVolume");
    EXPECT_EQ(flight.cam.get(), find("StuntCamera"));
    EXPECT_EQ(flight.rccCam.get(), find("FollowCamera"));
    EXPECT_FLOAT_EQ(flight.movementTime, 1.5f);
    EXPECT_EQ(flight.movementPosition.get(), &find("StuntVolume/FlightEnd")->transform());
    EXPECT_FALSE(find("StuntCamera")->activeSelf());
    EXPECT_FALSE(on<HeliFansRotation>("CameraRig").enabled());
    EXPECT_FALSE(find("CameraRig/FinalCamera")->activeSelf());
    auto& windmill = on<ObjectRotator>("Windmill");
    EXPECT_EQ(windmill.RotateAxis, ObjectRotator::Axis::Z);
    EXPECT_NEAR(windmill.OriginalRotate.y, 45, 1e-3f);

    eng::Collider& rider = on<eng::SphereCollider>("Rider");
    auto& reactions = on<LevelControlScript>("Rider");
    // The step count is static and carries over between tests, so only its growth is checked.
    const int stepsBefore = GameTutorial::count;
    // Contacts are handed over by direct calls, so no body has to travel through the scene.
    on<TutorialColliderScript>("Rider").onTriggerEnter(box("Cube1"));
    EXPECT_FALSE(find("Cube1")->activeSelf());
    EXPECT_EQ(GameTutorial::count, stepsBefore + 1) << "the tutorial opened its next step";
    flight.onTriggerEnter(rider);
    EXPECT_EQ(eng::Time::timeScale(), 0.5f);
    flight.onTriggerExit(rider);
    // The movementTime of 1.5 s takes 3 s at half speed, which is 48 frames. The way back is 60
    // frames at a tenth, or 0.375 s of scaled time, a quarter of 1.5 s. Two frames are spare.
    frames(48 + 60 + 2);  // 3 s out at half speed, 3.75 s back at a tenth
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);

    reactions.onTriggerEnter(box("Ramp"));
    EXPECT_TRUE(on<TrackMovement>("Ramp/RampPiece").MoveNow);
    reactions.onTriggerEnter(box("Finish"));
    EXPECT_FALSE(find("FollowCamera")->activeSelf());
    EXPECT_TRUE(find("CameraRig/FinalCamera")->activeSelf());
    EXPECT_TRUE(on<HeliFansRotation>("CameraRig").enabled());
    // Held as a Ref because the burst destroys itself during the frames below, and the last check
    // asks whether it is gone.
    eng::Ref<eng::GameObject> burst = find("Confetti/Burst");
    EXPECT_TRUE(burst->activeSelf());
    // 65 frames are 4.06 s of real time, so 2.03 s at half speed.
    frames(65);  // its 2 s of scaled time at half speed
    EXPECT_FALSE(burst);
    // The angle keeps the sign of the speed, so a negative value shows that the scene's direction
    // of turning was loaded.
    EXPECT_LT(windmill.rotateDegree, 0);
}

TEST_F(TrackPiecesSceneTest, AFallIntoTheWaterCostsARespawnAndPutsTheBikeAtItsCheckpoint) {
    load(fixtureText());
    frames(1);  // the water finds the respawn manager as it starts
    eng::GameObject* bike = find("Player");
    // The bike is moved first, so that standing at FirstPosition afterwards is the respawn's work.
    bike->transform().setPosition({0, -20, 30});
    const int before = ResetManager::ResetInt;
    // The water gets the bike's own collider, and everything after that runs through the manager
    // it found when it started.
    on<WaterFail>("Water").onTriggerEnter(on<eng::SphereCollider>("Player"));
    EXPECT_EQ(ResetManager::ResetInt, before - 1);
    // A bike without its own checkpoint goes back to the level's first one.
    EXPECT_NEAR(
        (bike->transform().position() - find("FirstPosition")->transform().position()).magnitude(),
        0, 1e-3f);
}

TEST_F(TrackPiecesSceneTest, EachIntroHoldsTheControlsAndTheWaterBackUntilItsHandOver) {
    struct Case {
        std::string intro;
        float handOverSeconds;
    };
    // Each intro has its own hand-over time, and the checks lie on both sides of it.
    const Case cases[] = {{"IntroA", 14.5f}, {"IntroB", 15.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intro);
        load(fixtureText());
        on<GameTutorial>("Tutorial").OkInstructions();  // its first step opened at the load
        find(c.intro)->setActive(true);
        // Looked up anew in each round, because the load above replaced the scene that held the
        // previous one.
        auto& water = on<eng::BoxCollider>("Water");
        // The cast drops part frames. For IntroA, 14.3 s becomes 228 frames or 14.25 s, and the 6
        // frames after the first checks reach 14.625 s, past the hand-over at 14.5 s. For IntroB
        // the checks fall at 14.875 s and 15.25 s, around 15.1 s.
        frames(static_cast<int>((c.handOverSeconds - 0.2f) / kFrame));
        EXPECT_FALSE(find("Controls")->activeSelf());
        EXPECT_FALSE(water.enabled());
        frames(static_cast<int>(0.4f / kFrame));
        EXPECT_TRUE(find("Controls")->activeSelf());
        EXPECT_TRUE(water.enabled());
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    }
}

TEST_F(TrackPiecesSceneTest, TheThreeInstructionCubesOpenTheTutorialsStepsInTurn) {
    load(fixtureText());
    auto& rider = on<TutorialColliderScript>("Rider");
    const int first = GameTutorial::count;
    // Two of the cubes lie under a parent object and one is a root, and each must open exactly one
    // step.
    for (const char* cube : {"Cube1", "Cubes/Cube2", "Cubes/Cube3"}) {
        rider.onTriggerEnter(box(cube));
        EXPECT_FALSE(find(cube)->activeSelf()) << cube;
    }
    EXPECT_EQ(GameTutorial::count, first + 3);
}

TEST_F(TrackPiecesSceneTest, ABadReferenceInAPieceGetsTheLoadersOneMessage) {
    // Replacing "from" with "to" breaks the fixture in one place. The other two fields name the
    // component and field that the loader must blame.
    struct Case {
        std::string from, to, component, field;
    };
    // The faults are of several kinds: paths that lead nowhere, objects that exist but lack the
    // wanted component, such as a cube given as the tutorial, values of the wrong type, and an
    // axis name outside the known ones.
    const Case cases[] = {
        {"\"cam\": \"/StuntCamera\"", "\"cam\": \"/Nowhere\"", "CamMovment", "cam"},
        {"\"rccCam\": \"/FollowCamera\"", "\"rccCam\": \"/StuntVolume/Nowhere\"", "CamMovment",
         "rccCam"},
        {"\"type\": \"AirCode\"", "\"type\": \"AirCode\", \"BikeRigid\": \"/Rider\"", "AirCode",
         "BikeRigid"},
        {"\"type\": \"LevelControlScript\"", "\"type\": \"LevelControlScript\", \"FinalCamera\": 3",
         "LevelControlScript", "FinalCamera"},
        {"\"GT\": \"/Tutorial\"", "\"GT\": \"/Cube1\"", "TutorialColliderScript", "GT"},
        {"\"RotateAxis\": \"Z\"", "\"RotateAxis\": \"W\"", "ObjectRotator", "RotateAxis"},
        {"\"TutorialObject\": \"/Tutorial\"", "\"TutorialObject\": \"/Nowhere\"",
         "StartPositionController", "TutorialObject"},
        {"\"type\": \"SecondScene\",", "\"type\": \"SecondScene\", \"tempPlayer\": 2,",
         "SecondScene", "tempPlayer"},
        {"\"type\": \"WaterFail\"", "\"type\": \"WaterFail\", \"RMObj\": \"/Water\"", "WaterFail",
         "RMObj"},
        {"\"type\": \"ResetManager\"", "\"type\": \"ResetManager\", \"ResetText\": \"/Water\"",
         "ResetManager", "ResetText"},
        {"\"type\": \"GameTutorial\"",
         "\"type\": \"GameTutorial\", \"PointingArrow\": \"/Nowhere\"", "GameTutorial",
         "PointingArrow"},
        {"\"type\": \"TrackMovement\"",
         "\"type\": \"TrackMovement\", \"Instruction\": \"/Nowhere\"", "TrackMovement",
         "Instruction"},
        {"\"speed\": 20", "\"speed\": \"fast\"", "HeliFansRotation", "speed"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault per load, so the message can only be about
        // that fault.
        std::string text = fixtureText();
        std::size_t at = text.find(c.from);
        // If the fixture's wording changes and the pattern no longer matches, the case stops here
        // instead of loading an unbroken scene.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_EQ(eng::SceneLoader::loadSceneText(text, "scenes/track_pieces.json", error),
                  nullptr);
        EXPECT_NE(error.find("scenes/track_pieces.json"), std::string::npos) << error;
        // The first case, for example, must give a message containing: component CamMovment: field
        // "cam".
        EXPECT_NE(error.find("component " + c.component + ": field \"" + c.field + "\""),
                  std::string::npos)
            << error;
        // A message without a line break shows that the fault is reported once, with no further
        // errors after it.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

}  // namespace

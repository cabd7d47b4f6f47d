#pragma once
#include <filesystem>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/platform/preferences.h"
#include "game/state/game_keys.h"
#include "game/state/track_links.h"
#include "tests/game/gameplay/gameplay_scene_fixture.h"

/// Writes down the narrator calls the intros make.
class RecordingNarrator : public VoiceOverLink {
  public:
    void CheckPointVoiceOver() override {}
    void NextLevelVoiceOver() override {}
    void StartLevelVoiceOver() override { ++levelStarts; }
    void RespawnVoiceOver() override {}
    void FailVoiceOver() override {}
    int levelStarts = 0;
};

/// The gameplay fixture with both level intros and the tutorial placed from their prefabs, as
/// the gameplay scene places them: intro A (SecondScene) is the controller's StartScene1, intro
/// B (StartPositionController) its StartScene2. The scene adds what the prefabs cannot hold: a
/// bike named "Player", the gameplay camera, the count text, the on-screen controls, two water
/// volumes, one skip button shared by both intros and the tutorial's instruction cubes.
class IntroScene : public GameplayScene {
  public:
    enum class Intro { A, B };

    IntroScene() {
        for (const char* prefab : {"intro_a.json", "intro_b.json", "tutorial.json"}) {
            std::filesystem::create_directories(content / "prefabs");
            std::filesystem::copy_file(
                std::filesystem::path(TIDEJUMP_SOURCE_DIR) / "content" / "prefabs" / prefab,
                content / "prefabs" / prefab, std::filesystem::copy_options::overwrite_existing);
        }
        for (nlohmann::json& o : introObjects()) objects.push_back(o);
        fields["StartScene1"] = "/IntroA";
        fields["StartScene2"] = "/IntroB";
    }
    ~IntroScene() override { VoiceOverLink::withdraw(&narrator); }

    /// Opens the scene with this intro; the intro starts on the first frame. The water
    /// colliders are off before it, as the level keeps them.
    void begin(Intro intro) {
        // The controller takes StartScene1 on an odd "SS" count.
        eng::Preferences::setInt(PrefKeys::StartSequence, intro == Intro::A ? 1 : 0);
        start();
        for (const char* water : {"Water", "Water2"})
            object(water)->getComponent<eng::BoxCollider>()->setEnabled(false);
        VoiceOverLink::publish(&narrator);
        frames(1);
    }

    /// Seconds of real time in frames short enough that a time scale of 7 stays below the
    /// longest frame the engine allows.
    void fineSeconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 64 + 0.5f); ++i) engine.runFrame(1.0f / 64);
    }

    /// Control is with the player: controls shown, both water colliders on, timer running,
    /// the level announced.
    bool handedOver() {
        return active("Controls") && waterOn("Water") && waterOn("Water2") &&
               !controller->TimerPaused && narrator.levelStarts == 1;
    }
    bool waterOn(const std::string& name) {
        return object(name)->getComponent<eng::BoxCollider>()->enabled();
    }

    RecordingNarrator narrator;

  private:
    static nlohmann::json introObjects() {
        auto intro = [](const std::string& name, const std::string& prefab,
                        nlohmann::json component) {
            component.update({{"PlayerCamera", "/PlayCam"},
                              {"CountText", "/Count"},
                              {"ControllerCanvas", "/Controls"},
                              {"Water", "/Water"},
                              {"Water2", "/Water2"},
                              {"SkipButton", "/Skip"}});
            return nlohmann::json{{"prefab", "prefabs/" + prefab},
                                  {"name", name},
                                  {"active", false},
                                  {"components", {component}}};
        };
        nlohmann::json water = {{{"type", "BoxCollider"}, {"isTrigger", true}}};
        return nlohmann::json::array({
            {{"name", "Player"},
             {"position", {0, 100, 0}},
             {"components", {{{"type", "Rigidbody"}, {"useGravity", false}}}}},
            named("PlayCam"),
            named("Count", false),
            named("Controls", false),
            {{"name", "Water"}, {"components", water}},
            {{"name", "Water2"}, {"components", water}},
            named("Skip", false),
            named("TutorialCubes", false),
            {{"prefab", "prefabs/tutorial.json"}, {"name", "Tutorial"}, {"active", false}},
            intro("IntroA", "intro_a.json", {{"type", "SecondScene"}}),
            intro("IntroB", "intro_b.json",
                  {{"type", "StartPositionController"},
                   {"TutorialColliders", "/TutorialCubes"},
                   {"TutorialObject", "/Tutorial"}}),
        });
    }
};

/*
 * Builds a small gameplay scene as JSON in a temporary directory, loads it through the engine's
 * scene loader and gives tests handles to look at the outcome. The constructor writes the files
 * that stay the same and sets the build list; start() joins the controller's fields to the
 * objects, writes and activates the gameplay scene, and looks up the controller and the ad
 * recorder. Changes to the JSON therefore count only when made before start(). Afterwards a test
 * moves time on with frames() or seconds() and reads objects, labels, sounds, ad calls or the save
 * file.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager_link.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_manager.h"
#include "game/state/save_data.h"
#include "tests/support/engine_test.h"
#include "tests/support/silent_wav.h"

/// Stands in for the ad manager of the run and writes down what it was asked.
class RecordingAdManager : public eng::Component, public AdManagerLink {
  public:
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    void ShowBannerTop() override { calls.push_back("ShowBannerTop"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowMrecView() override { calls.push_back("ShowMrecView"); }
    void HideMrecView() override { calls.push_back("HideMrecView"); }
    // The reward is granted inside the call, as if the video had been watched to its end at once,
    // so a test sees its effect without running a frame. An empty callback is recorded but not
    // called.
    void ShowRewardedVideo(std::function<void()> onRewarded) override {
        calls.push_back("ShowRewardedVideo");
        if (onRewarded) onRewarded();
    }
    void SetGaid() override { calls.push_back("SetGaid"); }
    // The method names in the order they were called, repeats included, so tests can check both
    // order and number.
    std::vector<std::string> calls;
};

/// A small gameplay scene written to a scene file and opened as the build list's "GamePlay",
/// as the menus open it: a canvas with every panel and label, two bikes (one with canvas-group
/// controls, one with object controls), music, sounds, a light, a camera with blur, three
/// objects tagged "NitroParticle", scenery of both tracks, two start sequences, a narrator, an
/// ad manager and the controller. Level 1 is timed (20 s) with two objectives ("Go", "Up") and
/// two overlapping reward bands (30-60 %: 100 coins; 50-100 %: 250 coins and 7 of another
/// kind); level 2 is untimed with one objective and no rewards.
///
/// A test changes `fields` (the controller's), `objects` or what the menus hand over
/// (`game`, preferences), then calls start().
class GameplayScene : public tj::test::EngineTest {
  public:
    static constexpr float kFrame = 0.0625f;  // exact in binary: scaled time adds up exactly

    // The gameplay scene itself is not written here, because a test may still change its objects
    // and fields.
    GameplayScene() {
        eng::Paths::setContentRoot(content.path());
        tj::test::writeSilentWav(content / "sounds" / "win.wav");
        tj::test::writeSilentWav(content / "sounds" / "fail.wav");
        writeScene("scenes/main_menu.json", {{"objects", {{{"name", "MenuMarker"}}}}});
        writeScene("scenes/next.json", {{"objects", {{{"name", "NextMarker"}}}}});
        // Three entries share the menu file, so finding "MenuMarker" shows that one of them was
        // opened, while "NextMarker" belongs to LevelSelection alone. The order matters: start()
        // loads "GamePlay" by its index.
        eng::SceneManager::setBuildList({{"SplashScreen", "scenes/main_menu.json"},
                                         {"MainMenu", "scenes/main_menu.json"},
                                         {"LevelSelection", "scenes/next.json"},
                                         {"PlayerSelection", "scenes/main_menu.json"},
                                         {"GamePlay", "scenes/gameplay.json"}});
        // The level played unless the test picks another before start().
        game.CurrentLevel = 1;
    }

    /// Writes the scene and opens it; the controller is created at once.
    void start() {
        nlohmann::json scene = {{"objects", objects}};
        // The controller goes into the copy, last in the list and behind the objects its fields
        // refer to. The member `objects` stays without it, so a further start() would not write
        // two controllers.
        scene["objects"].push_back(
            {{"name", "Controller"}, {"tag", "GameController"}, {"components", {fields}}});
        writeScene("scenes/gameplay.json", scene);
        std::string error;
        // 4 is the place of "GamePlay" in the build list, counted from 0.
        auto loaded = eng::SceneLoader::loadScene("scenes/gameplay.json", "GamePlay", 4, error);
        // A failed ASSERT leaves start() but not the test that called it; the controller pointer
        // then stays as it was.
        ASSERT_TRUE(loaded) << error;
        engine.activateScene(std::move(loaded));
        controller = KVX_GameController::instance.get();
        ASSERT_NE(controller, nullptr);
        // A test may take "Ads" out of the scene to try a run without an ad manager; `ads` is then
        // null.
        eng::GameObject* adsObject = eng::GameObject::find("Ads");
        ads = adsObject ? adsObject->getComponent<RecordingAdManager>() : nullptr;
    }

    /// Runs this many frames of kFrame seconds.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    // Rounds to the nearest whole frame: 1.5 s gives 24 frames, and 0.1 s gives 1.6, so 2 frames
    // or 0.125 s.
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    eng::GameObject* object(const std::string& path) {
        // The engine's find skips inactive objects, so when it comes back empty the scene's roots
        // are searched by hand. Much of this scene starts switched off, such as both levels, and
        // tests need to look at it all the same.
        eng::GameObject* found = eng::GameObject::find(path);
        if (!found) {
            for (eng::GameObject* root : engine.activeScene().rootObjects())
                if (found = findInactive(*root, path); found) break;
        }
        // Reports a wrong path but still returns null. active(), text() and bike() use the result
        // at once, so their paths have to exist.
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    // Tells the object's own switch, not its parents': "Level1/Crate" counts as active even while
    // "Level1" is off.
    bool active(const std::string& path) { return object(path)->activeSelf(); }
    std::string text(const std::string& path) {
        eng::Text* label = object(path)->getComponent<eng::Text>();
        return label ? label->text : "(no label)";
    }
    // Index 0 is the bike with canvas-group controls, 1 the one with object controls.
    BikeControl& bike(int index) {
        return *object("Bike" + std::to_string(index))->getComponent<BikeControl>();
    }
    /// Whether a sound with this clip name started at some point.
    bool played(const std::string& clip) {
        // Part of the name is enough: "win" matches "sounds/win.wav". Sounds that have already
        // ended count too.
        for (const auto& record : eng::AudioSystem::current().played())
            if (record.clip.find(clip) != std::string::npos) return true;
        return false;
    }
    std::string saveText() {
        // Saves are written in the background, so pending writes have to finish before the file is
        // read; otherwise the text could be old or missing. With no save file the result is empty.
        eng::BackgroundFileWriter::flush();
        return eng::AtomicFile::read((dataDir / "SavedGame.json").string()).value_or("");
    }
    /// The scene-file entry of the object at this path ("Canvas/Boost"), to change before start().
    nlohmann::json& sceneObject(const std::string& path) {
        // Goes down one name per round. For "Canvas/Boost" it finds "Canvas" in the top list, then
        // goes on from index 7 in that entry's children. The returned reference points into
        // `objects`, so adding entries to the same list afterwards can leave it dangling.
        nlohmann::json* list = &objects;
        std::size_t from = 0;
        while (true) {
            std::size_t slash = path.find('/', from);
            // On the last name slash is npos, which makes the length huge, and substr then takes
            // all that is left.
            std::string name = path.substr(from, slash - from);
            nlohmann::json* found = nullptr;
            // The loop does not stop at a match, so of entries with the same name the last one is
            // returned.
            for (nlohmann::json& entry : *list)
                if (entry["name"] == name) found = &entry;
            // Throws so that a mistyped path stops the test instead of changing an entry that
            // nobody uses.
            if (!found) throw std::runtime_error("no object " + path + " in the fixture");
            if (slash == std::string::npos) return *found;
            list = &(*found)["children"];
            from = slash + 1;
        }
    }
    /// Fills Levels up to level `count` with untimed one-objective levels like level 2.
    void levelsUpTo(int count) {
        // Each added level is a copy of level 2 and shares its scene object, spawn point and
        // finish. levelsUpTo(12) adds ten to the two already there; a count of 2 or less changes
        // nothing. PlayableLevels stays at 6 unless the test sets it.
        while (static_cast<int>(fields["Levels"].size()) < count)
            fields["Levels"].push_back(fields["Levels"][1]);
    }

    static nlohmann::json named(const std::string& name, bool isActive = true) {
        return {{"name", name}, {"active", isActive}};
    }
    // An object with one component whose fields all keep their defaults.
    static nlohmann::json with(const std::string& name, const std::string& type) {
        return {{"name", name}, {"components", {{{"type", type}}}}};
    }
    static nlohmann::json label(const std::string& name, const std::string& shown) {
        return {{"name", name}, {"components", {{{"type", "Text"}, {"text", shown}}}}};
    }
    static nlohmann::json bikeObject(const std::string& name) {
        // The paths start at the bike's own root, so two bikes with equally named wheels each get
        // their own. The body is kinematic, so gravity and collisions do not move it and its
        // position shows just where it was placed.
        std::string root = "/" + name + "/";
        return {{"name", name},
                {"components",
                 {{{"type", "Rigidbody"}, {"isKinematic", true}},
                  {{"type", "BikeControl"},
                   {"bikeWheels",
                    {{"wheels",
                      {{"wheelFront", root + "FrontWheel"},
                       {"wheelBack", root + "RearWheel"},
                       {"AxleFront", root + "FrontAxle"},
                       {"AxleBack", root + "RearAxle"}}}}}}}},
                {"children",
                 {named("FrontWheel"), named("RearWheel"), named("FrontAxle"), named("RearAxle")}}};
    }

    // Names and nesting have to agree with the paths in defaultFields(): whoever renames or moves
    // an object here must change its path there. Starting states are chosen so that a change can
    // be seen: the levels, start sequences and countdown begin inactive, and the instruction reads
    // "old". The spawn points lie at x = 10 and x = 20, so a bike's position tells which level
    // placed it, and the crate's target is 5 above its starting place.
    static nlohmann::json defaultObjects() {
        return nlohmann::json::array({
            with("Ads", "RecordingAdManager"),
            {{"name", "Canvas"},
             {"children",
              {named("HUD"),
               named("LevelComplete"),
               named("FinalComplete"),
               {{"name", "LevelFailed"},
                {"children",
                 {named("ReasonBox", false), with("Logo", "Image"), with("ReasonText", "Text")}}},
               named("GameExit"),
               named("PauseMenu"),
               named("Help"),
               named("Loading"),
               with("Timer", "Text"),
               {{"name", "InstructionBox"}, {"children", {label("Instruction", "old")}}},
               with("Controls0", "CanvasGroup"),
               named("Controls1"),
               {{"name", "Boost"},
                {"components",
                 {{{"type", "Image"}}, {{"type", "Button"}, {"interactable", false}}}}},
               with("BoostFill", "Image"),
               with("LevelNumber", "Text"),
               with("Reward", "Text")}}},
            named("Music1"),
            named("Music2"),
            named("CountDown", false),
            with("FX", "AudioSource"),
            {{"name", "Sun"}, {"components", {{{"type", "Light"}, {"intensity", 1}}}}},
            with("MainCamera", "BlurEffect"),
            {{"name", "Flame1"}, {"tag", "NitroParticle"}},
            {{"name", "Flame2"}, {"tag", "NitroParticle"}},
            {{"name", "Flame3"}, {"tag", "NitroParticle"}},
            {{"name", "Level1"},
             {"active", false},
             {"children",
              {{{"name", "Spawn"}, {"position", {10, 0, 0}}, {"rotation", {0, 90, 0}}},
               named("Finish1"),
               named("Finish2"),
               named("Crate"),
               {{"name", "CrateSpot"}, {"position", {0, 5, 0}}}}}},
            {{"name", "Level2"},
             {"active", false},
             {"children", {{{"name", "Spawn"}, {"position", {20, 0, 0}}}, named("Finish")}}},
            named("ExtraLevel", false),
            named("Start1", false),
            named("Start2", false),
            named("Old1"),
            named("New1"),
            with("Narrator", "VoiceOverController"),
            bikeObject("Bike0"),
            bikeObject("Bike1"),
        });
    }

    // Paths begin with a slash and so name objects from the scene's root. The two reward bands
    // overlap between 50 and 60, so 55 falls in both while 40 and 80 fall in one each. Level 2 has
    // Minutes but no isTimeBased, so a test can make it timed by adding that flag. At kFrame the
    // win delay of 1.5 s lasts 24 frames and the losing delay of 2 s lasts 32.
    static nlohmann::json defaultFields() {
        return {
            {"type", "KVX_GameController"},
            {"PreviousScene", "MainMenu"},
            {"NextScene", "LevelSelection"},
            {"Players",
             {{{"PlayerObject", "/Bike0"},
               {"isCanvasGroup", true},
               {"_PlayerControlsGroup", "/Canvas/Controls0"}},
              {{"PlayerObject", "/Bike1"},
               {"isGameObject", true},
               {"_PlayerControlsObject", "/Canvas/Controls1"}}}},
            {"Game_Elements",
             {{"LevelComplete", "/Canvas/LevelComplete"},
              {"FinalComplete", "/Canvas/FinalComplete"},
              {"LevelFailed", "/Canvas/LevelFailed"},
              {"HUD", "/Canvas/HUD"},
              {"ReasonObject", "/Canvas/LevelFailed/ReasonBox"},
              {"GameOverLogo", "/Canvas/LevelFailed/Logo"},
              {"GameOverText", "/Canvas/LevelFailed/ReasonText"},
              {"GameExit", "/Canvas/GameExit"},
              {"PauseMenu", "/Canvas/PauseMenu"},
              {"HelpScreen", "/Canvas/Help"},
              {"LoadingScreen", "/Canvas/Loading"},
              {"Timer_txt", "/Canvas/Timer"},
              {"InstructionText", "/Canvas/InstructionBox/Instruction"}}},
            {"SFX_Elements",
             {{"BGMusicLoops", {"/Music1", "/Music2"}},
              {"LevelCompleteSFX", "sounds/win.wav"},
              {"LevelFailedSFX", "sounds/fail.wav"},
              {"CountDown", "/CountDown"}}},
            {"PlayableLevels", 6},
            {"Levels",
             {{{"LevelObject", "/Level1"},
               {"PrimaryPlayer", {{"SpawnPoint", "/Level1/Spawn"}}},
               {"Items", {{{"Item", "/Level1/Crate"}, {"SpawnPoint", "/Level1/CrateSpot"}}}},
               {"Objectives",
                {{{"FinishPoint", "/Level1/Finish1"}, {"Instruction", "Go"}},
                 {{"FinishPoint", "/Level1/Finish2"}, {"Instruction", "Up"}}}},
               {"isTimeBased", true},
               {"Seconds", 20},
               {"GiveReward", true},
               {"RewardLevels",
                {{{"MinTime", 30},
                  {"MaxTime", 60},
                  {"RewardInfo", {{{"RewardType", "Coins"}, {"RewardAmount", 100}}}}},
                 {{"MinTime", 50},
                  {"MaxTime", 100},
                  {"RewardInfo",
                   {{{"RewardType", "Coins"}, {"RewardAmount", 250}},
                    {{"RewardType", "Other"}, {"RewardAmount", 7}}}}}}}},
              {{"LevelObject", "/Level2"},
               {"PrimaryPlayer", {{"SpawnPoint", "/Level2/Spawn"}}},
               {"Objectives", {{{"FinishPoint", "/Level2/Finish"}, {"Instruction", "Ride"}}}},
               {"Minutes", 1}}}},
            {"ReasonBased", true},
            {"States", {{{"Reason", "Time Up"}}, {{"Reason", "Drowned"}}}},
            {"GameWinDelay", 1.5},
            {"GameLooseDelay", 2},
            {"FX_AudioSource", "/FX"},
            {"LevelNumberOnComplete", "/Canvas/LevelNumber"},
            {"ExtraLevel", "/ExtraLevel"},
            {"StartScene1", "/Start1"},
            {"StartScene2", "/Start2"},
            {"RewardText", "/Canvas/Reward"},
            {"DirectionalLight", "/Sun"},
            {"Level1_10", {"/Old1"}},
            {"Level11_20", {"/New1"}},
            {"Camera", "/MainCamera"},
            {"BoostButton", "/Canvas/Boost"},
            {"BoostButtonFill", "/Canvas/BoostFill"},
        };
    }

    // Built afresh for each test, as googletest creates a new fixture object every time, so
    // changes do not leak into the next test.
    nlohmann::json objects = defaultObjects();
    nlohmann::json fields = defaultFields();

    // Declared before the engine and so destroyed after it: the files stay in place for as long as
    // the engine may read them.
    eng::TempDirectory content{"tidejump-gameplay"};
    eng::Engine engine;
    eng::LogCapture log;
    // A reference to the shared instance, not a copy, so values set here are the ones the game
    // code finds there.
    GameManager& game = GameManager::Instance();
    KVX_GameController* controller = nullptr;
    RecordingAdManager* ads = nullptr;

  private:
    void writeScene(const std::string& file, const nlohmann::json& scene) {
        std::filesystem::path path = content / file;
        // The temporary directory starts without a "scenes" folder, and opening a file for writing
        // does not create one.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before the loader opens it.
        std::ofstream(path) << scene.dump(2);
    }
    // Matches the first name of the path against this object and hands the rest to its children:
    // for "Level1/Spawn" the root must be "Level1", and each child is then tried with "Spawn". The
    // path must not begin with a slash, since the first name would be empty and match no named
    // root.
    static eng::GameObject* findInactive(eng::GameObject& from, const std::string& path) {
        auto slash = path.find('/');
        std::string head = path.substr(0, slash);
        if (from.name() != head) return nullptr;
        if (slash == std::string::npos) return &from;
        // If the rest of the path fails under one child the next is tried, so siblings with the
        // same name do not hide each other.
        for (eng::Transform* child : from.transform().children())
            if (auto* hit = findInactive(child->gameObject(), path.substr(slash + 1))) return hit;
        return nullptr;
    }
};

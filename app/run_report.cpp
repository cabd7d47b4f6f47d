/*
 * Reads the state of the running engine into one JSON object and turns it into indented text.
 * text() fills the top level and calls player(), progress() and gameplay() for the nested parts;
 * gameplay() in turn calls the smaller readers below it. These readers find their data through
 * statics and through scene objects looked up by name, and return nullptr, which becomes JSON
 * null, when the thing they describe is absent. write() hands the finished text to the file
 * writer. An engine must be current when either public method is called.
 */
#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/bike/bike_control.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/save_data.h"
#include "game/track/game_tutorial.h"
#include "game/track/reset_manager.h"

namespace tj {

namespace {

// Three plain numbers in braces become a JSON array, [x, y, z].
nlohmann::json vector(eng::Vector3 v) { return {v.x, v.y, v.z}; }

// Without a BikeControl on the object, the keys speed, gear and crash are left out rather than set
// to null, so a reader of the report must allow for both forms.
nlohmann::json player() {
    eng::GameObject* g = eng::GameObject::find("Player");
    if (!g) return nullptr;
    nlohmann::json p;
    p["position"] = vector(g->transform().position());
    p["euler"] = vector(g->transform().eulerAngles());
    p["active"] = g->activeInHierarchy();
    if (auto* bike = g->getComponent<BikeControl>()) {
        p["speed"] = bike->speed;
        p["gear"] = bike->gearbox.currentGear;
        p["crash"] = bike->crash;
    }
    return p;
}

/// The progress record of the run: coins and the highest unlocked level of each track.
nlohmann::json progress() {
    const SaveData* record = SaveData::Instance.get();
    if (!record) return nullptr;
    // Every inner pair starts with a string, so the library builds an object here and not an array
    // of arrays.
    return {{"coins", record->Coins}, {"level", record->Level}, {"level2", record->Level2}};
}

// Accepts an empty reference, which counts as hidden. An object that is switched on under a
// switched-off parent is hidden too.
bool shown(const eng::Ref<eng::GameObject>& object) {
    return object && object->activeInHierarchy();
}

/// A label's text, or null when it is missing or hidden.
nlohmann::json shownText(const eng::Ref<eng::Text>& label) {
    if (!label || !label->gameObject().activeInHierarchy()) return nullptr;
    return label->text;
}

// The order of the tests matters: a loss is reported even in free mode, and free mode is settled
// before the objectives are looked at. With Objectives at 0 and FinishCount at 0 the answer is
// "playing", because nothing has been made current yet; with 0 and 3 it is "won".
std::string outcome(const KVX_GameController& controller) {
    const GameManager& game = GameManager::Instance();
    if (game.GameStatus == GameStatuses::Loose) return "lost";
    if (controller.freeMode()) return "free ride";
    // Won once every objective that was made current is done.
    return game.Objectives == 0 && controller.FinishCount > 0 ? "won" : "playing";
}

/// The outcome and overlay panels shown now, by their field names.
nlohmann::json panels(const Game_Dialogues& ui) {
    // Starts as an explicit array so that no open panel gives [] and not null.
    nlohmann::json names = nlohmann::json::array();
    const std::pair<const char*, const eng::Ref<eng::GameObject>*> all[] = {
        {"LevelComplete", &ui.LevelComplete}, {"FinalComplete", &ui.FinalComplete},
        {"LevelFailed", &ui.LevelFailed},     {"PauseMenu", &ui.PauseMenu},
        {"LoadingScreen", &ui.LoadingScreen},
    };
    for (const auto& [name, panel] : all)
        if (shown(*panel)) names.push_back(name);
    return names;
}

// Looks at each object's own switch, not at its parents as shown() does. If both are on,
// StartScene1 is the one reported.
nlohmann::json startSequence(const KVX_GameController& controller) {
    if (controller.StartScene1 && controller.StartScene1->activeSelf()) return "StartScene1";
    if (controller.StartScene2 && controller.StartScene2->activeSelf()) return "StartScene2";
    return nullptr;
}

/// The respawns the level has left, when the scene has a respawn manager.
nlohmann::json respawnsLeft() {
    eng::GameObject* manager = eng::GameObject::find(SceneObjectNames::GameManager);
    // ResetInt is static and has a value in any scene, so the component's presence decides whether
    // that value means anything here.
    if (!manager || !manager->getComponent<ResetManager>()) return nullptr;
    return ResetManager::ResetInt;
}

/// Whether the lake's colliders are on (the intros keep them off until the hand-over).
nlohmann::json waterOn() {
    eng::GameObject* water = eng::GameObject::find(SceneObjectNames::Water);
    if (!water) return nullptr;
    // One disabled collider is enough for false. A water object without box colliders gives true.
    for (const eng::BoxCollider* collider : water->getComponents<eng::BoxCollider>())
        if (!collider->enabled()) return false;
    return true;
}

/// The cameras that draw now, the one drawn last (on top) last.
nlohmann::json cameras() {
    nlohmann::json names = nlohmann::json::array();
    for (const eng::Camera* camera : eng::Camera::allCameras())
        if (camera->gameObject().activeInHierarchy()) names.push_back(camera->gameObject().name());
    return names;
}

/// The tutorial's open step, or null while none is open.
nlohmann::json tutorialStep() {
    eng::GameObject* holder = eng::GameObject::find("Tutorial");
    const GameTutorial* tutorial = holder ? holder->getComponent<GameTutorial>() : nullptr;
    // The step counter is static as well, so it is reported only while the panel is on screen.
    if (!tutorial || !shown(tutorial->InstrumentPanels)) return nullptr;
    return GameTutorial::count;
}

/// The level being played; null outside the gameplay scene.
nlohmann::json gameplay() {
    const KVX_GameController* controller = KVX_GameController::instance.get();
    if (!controller) return nullptr;
    const Game_Dialogues& ui = controller->Game_Elements;
    // May be null; the colour test below checks it first.
    const eng::Text* timer = ui.Timer_txt.get();
    nlohmann::json g;
    g["level"] = controller->currentLevel;
    g["bike"] = controller->currentPlayer;
    g["outcome"] = outcome(*controller);
    g["objectivesLeft"] = GameManager::Instance().Objectives;
    g["timed"] = controller->isTimerEnabled;
    // Free mode reports null even though LevelTime still holds a number. Both arms are wrapped in
    // json because the two sides of the operator need a common type.
    g["timeLeft"] =
        controller->freeMode() ? nlohmann::json(nullptr) : nlohmann::json(controller->LevelTime);
    g["timer"] = shownText(ui.Timer_txt);
    // Taken from the label's colour even while the label is hidden, so it can be true when "timer"
    // is null.
    g["timerRed"] = timer && timer->color == eng::Color::red();
    g["instruction"] = shownText(ui.InstructionText);
    g["panels"] = panels(ui);
    // Passes two gates: the reason's object must be shown, and then the label itself, or the
    // result is null.
    g["lossReason"] = shown(ui.ReasonObject) ? shownText(ui.GameOverText) : nullptr;
    g["startSequence"] = startSequence(*controller);
    g["respawnsLeft"] = respawnsLeft();
    g["timerPaused"] = controller->TimerPaused;
    g["hudShown"] = shown(ui.HUD);
    g["waterOn"] = waterOn();
    g["tutorialStep"] = tutorialStep();
    g["cameras"] = cameras();
    g["splash"] = eng::GameObject::find("SplashEffect") != nullptr;
    return g;
}

}  // namespace

std::string RunReport::text(double wallSeconds, std::optional<double> firstFrameSeconds) {
    auto& engine = eng::Engine::current();
    const auto& t = engine.timeState();
    nlohmann::json r;
    r["frames"] = t.frameCount;
    r["simulatedSeconds"] = t.scaledTime;
    r["unscaledSeconds"] = t.unscaledTime;
    r["timeScale"] = t.timeScale;
    r["wallSeconds"] = wallSeconds;
    r["firstFrameSeconds"] = firstFrameSeconds ? nlohmann::json(*firstFrameSeconds) : nullptr;
    r["activeScene"] = engine.activeScene().name();
    r["player"] = player();
    r["progress"] = progress();
    r["gameplay"] = gameplay();
    // The log is counted after the other parts are gathered, so a message logged while gathering
    // them is included.
    r["warnings"] = eng::Log::count(eng::LogLevel::Warning);
    r["errors"] = eng::Log::count(eng::LogLevel::Error);
    // The library's default object type sorts its keys, so the order of the assignments above does
    // not show in the output.
    return r.dump(2) + "\n";
}

bool RunReport::write(const std::string& path, double wallSeconds,
                      std::optional<double> firstFrameSeconds, std::string& error) {
    // The whole text is built before the writer is called, so the output is not touched until the
    // report is complete.
    return eng::AtomicFile::writeOutput(path, text(wallSeconds, firstFrameSeconds), &error);
}

}  // namespace tj

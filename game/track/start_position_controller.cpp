/*
 * Plays the platform intro as a relay of delayed calls: awake() queues Call(), and the chain goes
 * on through LookAt(), TextAnimation() and EnableCanvas() to Instructions(). Since each of these
 * stages is queued by the one before it, removing a link stops everything after it. The delays add
 * up: 0.1 + 5 + 5.5 gives the camera switch at 10.6 s. Meanwhile update() keeps the intro camera
 * turned to the bike.
 */
#include "game/track/start_position_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/track/game_tutorial.h"
#include "game/track/intro_hand_over.h"
#include "game/track/track_movement.h"

TJ_REGISTER_COMPONENT(StartPositionController);
TJ_REGISTER_OPERATION(StartPositionController, Skip);
TJ_REGISTER_OPERATION(StartPositionController, Call);
TJ_REGISTER_OPERATION(StartPositionController, Show);
TJ_REGISTER_OPERATION(StartPositionController, LookAt);
TJ_REGISTER_OPERATION(StartPositionController, TextAnimation);
TJ_REGISTER_OPERATION(StartPositionController, EnableCanvas);
TJ_REGISTER_OPERATION(StartPositionController, Instructions);

void StartPositionController::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, StartingPoints);
    TJ_FIELD(v, Player);
    TJ_FIELD(v, PlayerCamera);
    TJ_FIELD(v, StartCamera);
    TJ_FIELD(v, CountText);
    TJ_FIELD(v, ControllerCanvas);
    TJ_FIELD(v, Water);
    TJ_FIELD(v, Water2);
    TJ_FIELD(v, SkipButton);
    TJ_FIELD(v, TutorialColliders);
    TJ_FIELD(v, TutorialObject);
}

void StartPositionController::awake() {
    // Takes the same three objects that EnableCanvas() hands over later; the two calls must stay
    // matched.
    intro::holdBack(ControllerCanvas, Water, Water2);
    invoke("Call", 0.1f, [this] { Call(); });
    GameManager::Instance().PauseTimer();
    Player = eng::GameObject::find(SceneObjectNames::Player);
    intro::requireField(Player, "StartPositionController", "a bike named \"Player\"");
    intro::requireField(StartingPoints, "StartPositionController", "StartingPoints");
}

void StartPositionController::update() {
    if (StartCamera && Player) StartCamera->transform().lookAt(Player->transform().position());
}

void StartPositionController::Skip() { intro::skip(SkipButton); }

void StartPositionController::Call() {
    intro::setActive(PlayerCamera, false);
    if (StartingPoints) {
        // Read only now, 0.1 s after creation, so a platform that TrackMovement::awake() has
        // displaced gives its starting position and not its home.
        if (Player) Player->transform().setPosition(StartingPoints->transform().position());
        if (auto* platform = StartingPoints->getComponent<TrackMovement>())
            platform->MoveNow = true;
        else
            eng::Log::error(
                "StartPositionController: StartingPoints needs a TrackMovement in the inspector !");
    }
    // Queued outside the platform check, so the intro still reaches the hand-over when no platform
    // is assigned.
    invoke("LookAt", 5, [this] { LookAt(); });
    invoke("Show", 3, [this] { Show(); });
}

void StartPositionController::Show() { intro::setActive(SkipButton, true); }

// Turns no camera, as update() does that; it is only a link in the timing, adding 5.5 s before the
// switch.
void StartPositionController::LookAt() {
    invoke("TextAnimation", 5.5f, [this] { TextAnimation(); });
}

void StartPositionController::TextAnimation() {
    intro::setActive(SkipButton, false);
    // Undoes a skip. At seven times speed the 4.5 s until EnableCanvas() would pass in about 0.64
    // s.
    eng::Time::setTimeScale(1);
    intro::setActive(StartCamera, false);
    intro::setActive(PlayerCamera, true);
    intro::setActive(CountText, true);
    invoke("EnableCanvas", 4.5f, [this] { EnableCanvas(); });
}

void StartPositionController::EnableCanvas() {
    intro::handOver(ControllerCanvas, Water, Water2);
    invoke("Instructions", 1, [this] { Instructions(); });
}

void StartPositionController::Instructions() {
    const KVX_GameController* controller = KVX_GameController::instance.get();
    // 0, also the default when nothing is stored, means the tutorial is still due. Once the 1
    // below is stored, later plays return here.
    if (eng::Preferences::getInt(PrefKeys::ShowTutorial, 0) != 0) return;
    if (!controller || controller->currentLevel != 1) return;
    // Comes before the cubes are switched on, because riding through a cube asks the tutorial for
    // its next step.
    startTutorial();
    intro::setActive(TutorialColliders, true);
    eng::Preferences::setInt(PrefKeys::ShowTutorial, 1);
}

// The tutorial object waits switched off in the scene; switching it on opens the first step.
void StartPositionController::startTutorial() {
    GameTutorial* tutorial =
        TutorialObject ? TutorialObject->getComponentInChildren<GameTutorial>(true) : nullptr;
    if (!tutorial) {
        eng::Log::error(
            "StartPositionController: TutorialObject needs a GameTutorial in the "
            "inspector !");
        return;
    }
    // Enabled before its object is activated, so the component is already on when the object comes
    // to life.
    tutorial->setEnabled(true);
    tutorial->gameObject().setActive(true);
}

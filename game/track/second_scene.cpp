/*
 * Runs a level intro as a series of delayed calls. awake() withholds the controls and the water,
 * pauses the level timer and queues four steps; the last to fire, TextAnimation(), queues the
 * final two. In between, a display model stands in for the real bike: playerobj() swaps it in,
 * TextAnimation() swaps it out, and both find it through displayModel().
 */
#include "game/track/second_scene.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/track/intro_hand_over.h"

TJ_REGISTER_COMPONENT(SecondScene);
TJ_REGISTER_OPERATION(SecondScene, playerobj);
TJ_REGISTER_OPERATION(SecondScene, Show);
TJ_REGISTER_OPERATION(SecondScene, StopMovement);
TJ_REGISTER_OPERATION(SecondScene, TextAnimation);
TJ_REGISTER_OPERATION(SecondScene, DisableKine);
TJ_REGISTER_OPERATION(SecondScene, EnableCanvas);
TJ_REGISTER_OPERATION(SecondScene, Skip);

void SecondScene::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, StartingPoints);
    TJ_FIELD(v, Player);
    TJ_FIELD(v, PlayerCamera);
    TJ_FIELD(v, StartCamera);
    TJ_FIELD(v, CountText);
    TJ_FIELD(v, ControllerCanvas);
    TJ_FIELD(v, Water);
    TJ_FIELD(v, Water2);
    TJ_FIELD(v, tempPosition);
    TJ_FIELD(v, StartingPosition);
    TJ_FIELD(v, SkipButton);
    TJ_FIELD(v, tempPlayer);
}

void SecondScene::awake() {
    intro::holdBack(ControllerCanvas, Water, Water2);
    Player = eng::GameObject::find(SceneObjectNames::Player);
    intro::requireField(Player, "SecondScene", "a bike named \"Player\"");
    intro::requireField(StartingPoints, "SecondScene", "StartingPoints");
    intro::requireField(StartingPosition, "SecondScene", "StartingPosition");
    // Fires 0.15 s before TextAnimation(), so the platform is already at its set-down height when
    // the real bike is placed.
    invoke("StopMovement", 9.85f, [this] { StopMovement(); });
    GameManager::Instance().PauseTimer();
    invoke("TextAnimation", 10, [this] { TextAnimation(); });
    invoke("playerobj", 0.1f, [this] { playerobj(); });
    invoke("Show", 3, [this] { Show(); });
}

void SecondScene::update() {
    if (StartCamera && tempPosition)
        StartCamera->transform().lookAt(tempPosition->transform().position());
}

eng::GameObject* SecondScene::displayModel() const {
    const int index = GameManager::Instance().CurrentPlayer;
    // The bike number comes from shared game state, so it is checked against the list. With three
    // models, 0 to 2 can match; -1, 3 or an empty slot logs the error and yields nullptr, which
    // callers must test.
    if (index >= 0 && index < static_cast<int>(tempPlayer.size()) && tempPlayer[index])
        return tempPlayer[index].get();
    eng::Log::error("SecondScene: assign a display model for bike " + std::to_string(index) +
                    " in tempPlayer in the inspector !");
    return nullptr;
}

void SecondScene::setBikeKinematic(bool kinematic) {
    if (!Player) return;
    if (auto* body = Player->getComponent<eng::Rigidbody>()) body->setIsKinematic(kinematic);
}

void SecondScene::playerobj() {
    intro::setActive(Player, false);
    if (eng::GameObject* model = displayModel()) model->setActive(true);
}

void SecondScene::Show() { intro::setActive(SkipButton, true); }

void SecondScene::Skip() { intro::skip(SkipButton); }

void SecondScene::StopMovement() {
    if (!StartingPoints) return;
    eng::Transform& platform = StartingPoints->transform();
    // Detached before the height is set, so the carrier's further movement no longer takes the
    // platform along. Only y changes below; x and z stay where the carrier brought it.
    platform.setParent(nullptr, true);
    eng::Vector3 p = platform.position();
    p.y = kPlatformHeight;
    platform.setPosition(p);
}

void SecondScene::TextAnimation() {
    // Ends a skip's faster time, so the two delays queued below run at normal speed. After a skip
    // at 3 s, the 7 s left until this step pass in 1 real second.
    eng::Time::setTimeScale(1);
    if (Player && StartingPosition) {
        const eng::Transform& start = StartingPosition->transform();
        Player->transform().setPositionAndRotation(start.position(), start.rotation());
    }
    // Made kinematic before it is switched on, so physics cannot move the bike off its start pose
    // until DisableKine() runs.
    setBikeKinematic(true);
    intro::setActive(Player, true);
    if (eng::GameObject* model = displayModel()) model->setActive(false);
    intro::setActive(StartCamera, false);
    intro::setActive(PlayerCamera, true);
    intro::setActive(CountText, true);
    intro::setActive(SkipButton, false);
    // Queued first but runs last: the bike is dynamic again after 0.5 s, 4 s before the player
    // gets control.
    invoke("EnableCanvas", 4.5f, [this] { EnableCanvas(); });
    invoke("DisableKine", 0.5f, [this] { DisableKine(); });
}

void SecondScene::DisableKine() { setBikeKinematic(false); }

void SecondScene::EnableCanvas() { intro::handOver(ControllerCanvas, Water, Water2); }

/*
 * Turns the bike's contacts with track volumes into level events. awake looks up the finish camera
 * and the effect holder once, and outside free mode keeps the camera off until the finish.
 * onTriggerEnter then chooses one handler by the volume's tag or name: moveTrack signals a track
 * piece, win stages the finish and reports the completed task, and resetCoins calls the gameplay
 * controller.
 */
#include "game/track/level_control_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/camera.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/track/heli_fans_rotation.h"
#include "game/track/track_movement.h"
#include "game/track/voice_over_controller.h"

TJ_REGISTER_COMPONENT(LevelControlScript);

namespace {

/// Switches off the volume's box collider so that it fires once.
void disableBox(eng::GameObject& volume) {
    if (auto* box = volume.getComponent<eng::BoxCollider>()) box->setEnabled(false);
}

eng::GameObject* firstChild(eng::GameObject* object) {
    // A missing object and a childless one both give null, so callers need a single check.
    if (!object || object->transform().childCount() == 0) return nullptr;
    return &object->transform().child(0)->gameObject();
}

}  // namespace

void LevelControlScript::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, FinalCamera);
    TJ_FIELD(v, WinParticles);
}

void LevelControlScript::awake() {
    FinalCamera = eng::GameObject::find("FinalCamera");
    WinParticles = eng::GameObject::findWithTag("WinParticles");
    // Every bike carries this, also on rides without a level; only a level's scene (the one
    // with the gameplay controller) has a finish to show.
    if (eng::GameObject::findWithTag(SceneTags::GameController)) {
        if (!FinalCamera) eng::Log::warning("LevelControlScript: no object named \"FinalCamera\"");
        if (!WinParticles)
            eng::Log::warning("LevelControlScript: no object tagged \"WinParticles\"");
    }
    // An unset preference reads as 0 and counts as a normal ride; only a stored 1 leaves the
    // finish camera as the scene has it.
    bool freeMode = eng::Preferences::getInt(PrefKeys::FreeMode, 0) == 1;
    if (!freeMode && FinalCamera) FinalCamera->setActive(false);
}

void LevelControlScript::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& volume = other.gameObject();
    // The first match wins: a volume tagged "win" and named "ResetCoins" acts as the finish only.
    if (volume.compareTag("TrackTrigger"))
        moveTrack(volume);
    else if (volume.compareTag("win"))
        win(volume);
    else if (volume.name() == "ResetCoins")
        resetCoins();
}

void LevelControlScript::moveTrack(eng::GameObject& trigger) {
    disableBox(trigger);
    eng::GameObject* piece = firstChild(&trigger);
    // The component must sit on the trigger's first child; one on a later child is not found.
    TrackMovement* movement = piece ? piece->getComponent<TrackMovement>() : nullptr;
    if (!movement) {
        eng::Log::warning("LevelControlScript: track trigger " + trigger.name() +
                          " has no TrackMovement on its first child");
        return;
    }
    // Nothing moves in this method; it only raises two flags on the piece's component.
    movement->MoveNow = true;
    movement->ShowInstruction = true;
}

void LevelControlScript::win(eng::GameObject& finish) {
    disableBox(finish);
    showFinalCamera();
    // The tagged holder is only a way to find the effect: its first child is what gets switched
    // on. Without a holder or a child the win goes on with no effect.
    if (eng::GameObject* effect = firstChild(WinParticles.get())) effect->setActive(true);
    GameManager::Instance().TaskComplete();
    // Set after TaskComplete, so half speed replaces whatever time scale that call leaves behind.
    eng::Time::setTimeScale(0.5f);
    if (VoiceOverController::instance) VoiceOverController::instance->WinLevelVoiceOver();
}

void LevelControlScript::showFinalCamera() {
    // Without a finish camera the current one must stay on, or nothing would draw the finish.
    if (!FinalCamera) return;
    // The playing camera is looked up before FinalCamera is activated; afterwards the search could
    // return the finish camera and switch that off instead.
    if (auto* playing = eng::GameObject::findObjectOfType<eng::Camera>())
        playing->gameObject().setActive(false);
    FinalCamera->setActive(true);
    // The rig that carries the camera starts turning.
    if (auto* rig = FinalCamera->getComponentInParent<HeliFansRotation>()) rig->setEnabled(true);
}

void LevelControlScript::resetCoins() {
    eng::Log::info("Level Control Script");
    if (KVX_GameController::instance) KVX_GameController::instance->OnLevelCheck(0);
}

/*
 * Turns a player's collider entering the water into a respawn or the end of the tries.
 * onTriggerEnter drops other objects and repeat colliders, then passes the fall to the
 * ResetManager set in the scene or found by start, choosing the call by the shared ResetInt count.
 * tempObject carries the fallen object over to FinalFail, which places the splash there and skips
 * it when nothing has fallen.
 */
#include "game/track/water_fail.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/bike/bike_camera.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/track/reset_manager.h"

TJ_REGISTER_COMPONENT(WaterFail);

namespace {

constexpr float kSplashVolume = 0.15f;

}  // namespace

void WaterFail::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, SplashPrefab);
    TJ_FIELD(v, SplashClick);
    TJ_FIELD(v, RMObj);
    TJ_FIELD(v, tempObject);
}

void WaterFail::start() {
    // A water prefab cannot name the scene's objects; it finds the manager where the bike does.
    if (RMObj) return;
    if (eng::GameObject* manager = eng::GameObject::find(SceneObjectNames::GameManager))
        RMObj = manager->getComponent<ResetManager>();
}

void WaterFail::onTriggerEnter(eng::Collider& other) {
    eng::GameObject& fallen = other.gameObject();
    // The tag is tested first because sameFall overwrites its record on every call; an untagged
    // collider must not replace the bike's entry.
    if (!fallen.compareTag(SceneTags::Player) || sameFall(other)) return;
    if (!RMObj) {
        eng::Log::error("WaterFail on \"" + gameObject().name() +
                        "\": no ResetManager set (RMObj); the fall is ignored");
        return;
    }
    if (ResetManager::ResetInt >= 1) {
        RMObj->ResetFunction();
        tempObject = &fallen;
    } else {
        // Stored before rewardCheck, so a FinalFail reached during that call already has a
        // position for its splash.
        tempObject = &fallen;
        RMObj->rewardCheck();
    }
}

bool WaterFail::sameFall(const eng::Collider& other) {
    // The bike's body and both wheels are colliders of one rigid body; they reach the water in
    // the same frame and count as one fall.
    eng::Rigidbody* body = other.attachedRigidbody();
    const std::int64_t frame = eng::Time::frameCount();
    // The bike's body entering in frame 120 gives false, its wheel in frame 120 true, and a fall
    // in frame 300 false again. A collider without a rigid body never matches.
    const bool same = body && body == lastBody_.get() && frame == lastFrame_;
    lastBody_ = body;
    lastFrame_ = frame;
    return same;
}

void WaterFail::FinalFail() {
    stopFollowCamera();
    eng::Device::vibrate();
    if (SplashPrefab && tempObject) splash();
    GameManager::Instance().GameLoose(0);
    if (SplashClick)
        if (auto* source = getComponent<eng::AudioSource>())
            source->playOneShot(SplashClick, kSplashVolume);
}

void WaterFail::stopFollowCamera() {
    const std::vector<eng::Camera*> cameras = eng::Camera::allCameras();
    if (cameras.empty()) return;
    if (auto* follow = cameras.front()->gameObject().getComponent<BikeCamera>())
        follow->setEnabled(false);
}

// Dereferences SplashPrefab and tempObject unchecked; FinalFail tests both before calling.
void WaterFail::splash() {
    if (!SplashPrefab->instantiate(tempObject->transform().position(), eng::Quaternion::identity()))
        eng::Log::warning("WaterFail: the splash effect could not be created");
}

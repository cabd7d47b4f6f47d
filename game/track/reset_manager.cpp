/*
 * Returns a fallen bike to its checkpoint a limited number of times, shows the checkpoint label
 * and handles the answer to the revive offer. ResetFunction is the centre: it spends one respawn
 * from ResetInt, has the bike placed with physics held, and schedules UnKinematic to let it go.
 * OnYesClick grants one respawn and takes the same path, while OnNoClick and rewardCheck end the
 * level through the water's WaterFail. Separately, a repeating timer calls the bike's
 * AutoResetBike.
 */
#include "game/track/reset_manager.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/tween_animation.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager_link.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"
#include "game/track/water_fail.h"

TJ_REGISTER_COMPONENT(ResetManager);
TJ_REGISTER_OPERATION(ResetManager, OnYesClick);
TJ_REGISTER_OPERATION(ResetManager, OnNoClick);

namespace {

constexpr int kRespawnsPerLevel = 3;
/// Seconds the bike is held still at its checkpoint before physics takes it again.
constexpr float kKinematicHold = 0.4f;
constexpr float kCheckPointTextSeconds = 1.5f;
constexpr float kUprightPollDelay = 1;
constexpr float kUprightPollRate = 3;

eng::TweenAnimation* tweenOf(eng::GameObject* label) {
    return label ? label->getComponent<eng::TweenAnimation>() : nullptr;
}

}  // namespace

void ResetManager::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, Player);
    TJ_FIELD(v, CheckPointText);
    TJ_FIELD(v, BlackScreen);
    TJ_FIELD(v, RevivePanel);
    TJ_FIELD(v, ResetText);
}

void ResetManager::awake() {
    // ResetInt does not belong to one object (the reward callback sets it without one), so it is
    // refilled here; otherwise the last level's remainder would carry over.
    ResetInt = kRespawnsPerLevel;
    if (BlackScreen) BlackScreen->setActive(true);
    showCounter();
    Player = eng::GameObject::find(SceneObjectNames::Player);
    // The first call comes after 1 s and the next ones every 3 s, so at 1, 4 and 7 s of game time.
    invokeRepeating("ResetPlayer", kUprightPollDelay, kUprightPollRate, [this] { ResetPlayer(); });
}

void ResetManager::showCounter() {
    if (ResetText) ResetText->text = " " + std::to_string(ResetInt);
}

void ResetManager::ResetFunction() {
    // Starting from 3, three calls bring the count to 0; a fourth moves nothing and only refreshes
    // the counter and the time scale.
    if (ResetInt > 0) {
        respawnAtCheckpoint();
        ResetInt -= 1;
        if (VoiceOverLink* narrator = VoiceOverLink::current()) narrator->RespawnVoiceOver();
        invoke("UnKinematic", kKinematicHold, [this] { UnKinematic(); });
    }
    showCounter();
    // Invoked calls count scaled time, so after a pause at scale 0 the release scheduled above
    // would never come due without this.
    eng::Time::setTimeScale(1);
}

eng::GameObject* ResetManager::player() {
    // The gameplay controller may switch the chosen bike on after this manager woke.
    if (!Player) Player = eng::GameObject::find(SceneObjectNames::Player);
    return Player.get();
}

eng::GameObject* ResetManager::checkpointOf(eng::GameObject& bike) {
    auto* control = bike.getComponent<BikeControl>();
    if (control && control->ResetPosition) return control->ResetPosition.get();
    // The bike takes the level's start point as its checkpoint 2 s after it wakes.
    return eng::GameObject::find(SceneObjectNames::FirstPosition);
}

void ResetManager::respawnAtCheckpoint() {
    eng::GameObject* bike = player();
    if (!bike) {
        eng::Log::warning("ResetManager: there is no Player to respawn");
        return;
    }
    auto* body = bike->getComponent<eng::Rigidbody>();
    // Physics is held before the move, so gravity and leftover speed cannot carry the bike away
    // from the checkpoint. If no checkpoint is found, the body is still kinematic on return, and
    // ResetFunction's scheduled UnKinematic releases it.
    if (body) body->setIsKinematic(true);
    eng::GameObject* checkpoint = checkpointOf(*bike);
    if (!checkpoint) {
        eng::Log::warning("ResetManager: the bike has no checkpoint and the level no " +
                          std::string(SceneObjectNames::FirstPosition) +
                          "; the bike stays where it fell");
        return;
    }
    const eng::Transform& at = checkpoint->transform();
    if (body) {
        body->setPosition(at.position());
        body->setRotation(at.rotation());
    } else {
        bike->transform().setPositionAndRotation(at.position(), at.rotation());
    }
}

void ResetManager::UnKinematic() {
    // The bike is looked up again because 0.4 s have passed since the respawn and the object may
    // be gone.
    eng::GameObject* bike = player();
    if (auto* body = bike ? bike->getComponent<eng::Rigidbody>() : nullptr)
        body->setIsKinematic(false);
}

void ResetManager::ShowCheckPointText() {
    ++checkPointsShown_;
    eng::TweenAnimation* tween = tweenOf(CheckPointText.get());
    // Hide leaves the tween disabled, so it is enabled again before Play.
    if (tween) tween->setEnabled(true);
    if (CheckPointText) CheckPointText->setActive(true);
    if (tween) tween->Play();
    // Every call schedules its own hide, so the label goes 1.5 s after the first of two.
    invoke("Hide", kCheckPointTextSeconds, [this] { Hide(); });
}

void ResetManager::Hide() {
    if (eng::TweenAnimation* tween = tweenOf(CheckPointText.get())) tween->setEnabled(false);
    if (CheckPointText) CheckPointText->setActive(false);
}

void ResetManager::rewardCheck() {
    // Time stops and the level is failed at once, whatever ResetInt still holds.
    eng::Time::setTimeScale(0);
    failInTheWater();
    if (VoiceOverLink* narrator = VoiceOverLink::current()) narrator->FailVoiceOver();
}

void ResetManager::failInTheWater() {
    eng::GameObject* water = eng::GameObject::find(SceneObjectNames::Water);
    auto* fail = water ? water->getComponent<WaterFail>() : nullptr;
    if (!fail) {
        eng::Log::error(
            "ResetManager: no object named \"Water\" with a WaterFail; the level "
            "cannot end in the water");
        return;
    }
    fail->FinalFail();
}

void ResetManager::OnYesClick() {
    // The revive is the reward of a rewarded video watched to its end.
    eng::Ref<ResetManager> self(this);
    // The video can outlast the scene, so the callback holds a Ref, which tests as empty once the
    // manager is destroyed, and not a bare this.
    AdManagerLink::current().ShowRewardedVideo([self] {
        if (!self) return;
        eng::Time::setTimeScale(0);
        // Must come before ResetFunction, which does nothing for the bike at 0. That call spends
        // the granted respawn at once, taking the count from 1 back to 0, so the next fall finds
        // none left. It also lifts the pause set just above.
        ResetInt = 1;
        self->ResetFunction();
        if (self->RevivePanel) self->RevivePanel->setActive(false);
    });
}

void ResetManager::OnNoClick() {
    // Time runs again before the level is failed here, whereas rewardCheck fails it with time
    // stopped.
    eng::Time::setTimeScale(1);
    if (RevivePanel) RevivePanel->setActive(false);
    failInTheWater();
}

// With no bike in the scene this call does nothing, and the next repeat looks for one again.
void ResetManager::ResetPlayer() {
    eng::GameObject* bike = player();
    if (auto* control = bike ? bike->getComponent<BikeControl>() : nullptr)
        control->AutoResetBike();
}

/*
 * Moves a scene from its intro into play. holdBack hides the controls and disarms the water,
 * handOver undoes both, restarts the level timer and lets the narrator speak, and skip only speeds
 * up the time between them. Empty references are passed over, so a scene with a single water
 * volume can use the same calls.
 */
#include "game/track/intro_hand_over.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "game/state/game_manager.h"
#include "game/state/track_links.h"

namespace intro {

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

void requireField(const eng::Ref<eng::GameObject>& object, std::string_view component,
                  std::string_view field) {
    if (object) return;
    eng::Log::error(std::string(component) + ": assign " + std::string(field) +
                    " in the inspector !");
}

namespace {

// The water volumes stay harmless through the intro: their colliders are off until now.
void switchColliders(const eng::Ref<eng::GameObject>& water, bool on) {
    // Only the box colliders on the object itself are switched, all of them; the object stays
    // active and its other components are untouched.
    if (!water) return;
    for (eng::BoxCollider* collider : water->getComponents<eng::BoxCollider>())
        collider->setEnabled(on);
}

}  // namespace

void holdBack(const eng::Ref<eng::GameObject>& controls, const eng::Ref<eng::GameObject>& water,
              const eng::Ref<eng::GameObject>& water2) {
    setActive(controls, false);
    switchColliders(water, false);
    switchColliders(water2, false);
}

void skip(const eng::Ref<eng::GameObject>& skipButton) {
    // handOver does not set the time scale back itself, so whoever runs the intro has to end the
    // fast running.
    eng::Time::setTimeScale(kSkipTimeScale);
    setActive(skipButton, false);
}

void handOver(const eng::Ref<eng::GameObject>& controls, const eng::Ref<eng::GameObject>& water,
              const eng::Ref<eng::GameObject>& water2) {
    setActive(controls, true);
    switchColliders(water, true);
    switchColliders(water2, true);
    GameManager::Instance().ResumeTimer();
    if (VoiceOverLink* narrator = VoiceOverLink::current()) narrator->StartLevelVoiceOver();
}

}  // namespace intro

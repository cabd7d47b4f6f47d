#include "game/track/voice_over_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"

TJ_REGISTER_COMPONENT(VoiceOverController);

eng::Ref<VoiceOverController> VoiceOverController::instance;

void VoiceOverController::awake() {
    if (!instance) {
        instance = this;
        VoiceOverLink::publish(this);
    } else if (instance.get() != this) {
        eng::GameObject::destroy(&gameObject());
    }
}

void VoiceOverController::onDestroy() { VoiceOverLink::withdraw(this); }

void VoiceOverController::CheckPointVoiceOver() {
    ++checkPointCalls_;
    eng::Log::info("VoiceOverController: checkpoint voice-over");
}

void VoiceOverController::NextLevelVoiceOver() {
    ++nextLevelCalls_;
    eng::Log::info("VoiceOverController: next-level voice-over");
}

void VoiceOverController::RespawnVoiceOver() {
    ++respawnCalls_;
    eng::Log::info("VoiceOverController: respawn voice-over");
}

void VoiceOverController::FailVoiceOver() {
    ++failCalls_;
    eng::Log::info("VoiceOverController: failure voice-over");
}

/*
 * Keeps the enabled listeners in the order they were enabled and sends the pose of the last one to
 * the back-end, so that disabling or destroying it hands over to the one before.
 */
#include "engine/audio/audio_listener.h"

#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/transform.h"

namespace eng {

TJ_REGISTER_COMPONENT(AudioListener);

namespace {
std::vector<AudioListener*>& enabledListeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}
void forget(AudioListener* listener) { std::erase(enabledListeners(), listener); }
}  // namespace

AudioListener::~AudioListener() { forget(this); }

AudioListener* AudioListener::active() {
    auto& listeners = enabledListeners();
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::onEnable() {
    // Removing first avoids a double entry and moves a listener enabled again to the end, where
    // active() looks.
    forget(this);
    enabledListeners().push_back(this);
}

void AudioListener::onDisable() { forget(this); }

void AudioListener::lateUpdate() {
    if (active() != this) return;
    AudioSystem::current().backend().setListener(transform().position(), transform().rotation());
}

}  // namespace eng

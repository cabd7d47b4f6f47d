/*
 * Imitates playback by arithmetic on a map of voice states, without producing sound. start(),
 * seek() and update() all move the position through advance(), so looping and ending follow one
 * rule. Calls with an unknown voice id change nothing, and info() answers them with a default
 * state.
 */
#include "engine/audio/null_audio_backend.h"

#include <cmath>

#include "engine/audio/audio_clip.h"

namespace eng {

void NullAudioBackend::prepare(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return;
    buffers_.insert(clip->id());
    // Nothing here plays the samples; a device opened later reads them again from the file.
    clip->releaseSamples();
}

AudioBackend::VoiceId NullAudioBackend::createVoice() {
    VoiceId id = nextVoice_++;
    voices_[id] = VoiceInfo{};
    return id;
}

void NullAudioBackend::destroyVoice(VoiceId voice) { voices_.erase(voice); }

void NullAudioBackend::start(VoiceId voice, std::shared_ptr<const AudioClip> clip,
                             float offsetSeconds, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !clip) return;
    // Must come before the move below, which empties the pointer.
    prepare(clip);
    VoiceInfo& v = it->second;
    v.clip = std::move(clip);
    v.params = params;
    v.playing = true;
    v.paused = false;
    v.time = 0;
    // Advancing from zero applies the end rule to the offset: one past the end wraps a looping
    // clip and ends any other at once.
    advance(v, offsetSeconds);
}

void NullAudioBackend::stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) {
        it->second.playing = false;
        it->second.paused = false;
        it->second.time = 0;
    }
}

void NullAudioBackend::setVoicePaused(VoiceId voice, bool paused) {
    // A voice that is not playing ignores pause, so paused is never set without playing.
    if (auto it = voices_.find(voice); it != voices_.end() && it->second.playing)
        it->second.paused = paused;
}

void NullAudioBackend::setParams(VoiceId voice, const VoiceParams& params) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::seek(VoiceId voice, float seconds) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.playing) return;
    // A negative target ends up at 0, since advance() ignores steps that are not positive.
    it->second.time = 0;
    advance(it->second, seconds);
}

VoiceInfo NullAudioBackend::info(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? VoiceInfo{} : it->second;
}

void NullAudioBackend::setListener(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void NullAudioBackend::update(float unscaledSeconds) {
    // Leaves the paused flags of the voices alone, so a voice held by its source stays held when
    // the global pause ends.
    if (globalPause_) return;
    // Pitch turns real time into clip time: a frame of 0.02 s at pitch 2 moves the clip by 0.04 s.
    for (auto& [id, voice] : voices_)
        if (voice.playing && !voice.paused) advance(voice, unscaledSeconds * voice.params.pitch);
}

// Moves the playback position by clip seconds; a clip that does not loop ends at its length.
void NullAudioBackend::advance(VoiceInfo& voice, float seconds) {
    if (!voice.clip || seconds <= 0) return;
    const float length = voice.clip->length();
    voice.time += seconds;
    if (voice.time < length) return;
    // In a clip of 3 s, a step from 2.75 to 3.25 wraps to 0.25 when looping and otherwise ends at
    // 0. The length check keeps fmod from dividing by zero, so an empty clip ends even when set to
    // loop.
    if (voice.params.loop && length > 0) {
        voice.time = std::fmod(voice.time, length);
    } else {
        voice.playing = false;
        voice.paused = false;
        voice.time = 0;
    }
}

}  // namespace eng

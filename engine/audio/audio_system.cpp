/*
 * Owns the back-end that sources share, along with the pause state, the master volume and a record
 * of started sounds. It begins on the null back-end, and useOpenAL swaps in a device and repeats
 * the stored pause and volume on it. beginFrame passes on unscaled time, so a changed time scale
 * does not alter the pace of sound.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace eng {

namespace {
constexpr std::size_t kPlayRecordsKept = 1000;
}

AudioSystem::AudioSystem() : backend_(std::make_shared<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::current() { return Engine::current().system<AudioSystem>(); }

void AudioSystem::clipLoaded(const std::shared_ptr<const AudioClip>& clip) {
    if (!Engine::exists()) return;
    if (auto* audio = Engine::current().findSystem<AudioSystem>()) audio->backend_->prepare(clip);
}

bool AudioSystem::useOpenAL() {
    if (hasDevice_) return true;
    // Sources keep their own pointer to the back-end and voice ids from it, so a swap while voices
    // exist would leave those sources on the silent one.
    auto* silent = dynamic_cast<NullAudioBackend*>(backend_.get());
    if (silent && silent->voiceCount() > 0) {
        Log::warning("The audio device must be opened before any sound exists; sound stays off");
        return false;
    }
    std::string error;
    auto device = OpenALAudioBackend::open(error);
    if (!device) {
        Log::warning("Sound is off: " + error);
        return false;
    }
    backend_ = std::move(device);
    backend_->setGlobalPause(paused_);
    backend_->setMasterGain(masterVolume_);
    hasDevice_ = true;
    return true;
}

void AudioSystem::setPaused(bool paused) {
    paused_ = paused;
    backend_->setGlobalPause(paused);
}

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMasterGain(masterVolume_);
}

void AudioSystem::recordPlay(PlayRecord record) {
    ++playCount_;
    played_.push_back(std::move(record));
    if (played_.size() > kPlayRecordsKept) played_.pop_front();
}

void AudioSystem::beginFrame() { backend_->update(Time::unscaledDeltaTime()); }

}  // namespace eng

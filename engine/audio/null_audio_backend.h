#pragma once
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_backend.h"

namespace eng {

/// A back-end without a device: voices play silently, their position advances with the
/// unscaled frame time times their pitch, and a clip that does not loop ends after its length.
class NullAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    void prepare(const std::shared_ptr<const AudioClip>& clip) override;
    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float offsetSeconds,
               const VoiceParams& params) override;
    void stop(VoiceId voice) override;
    void setVoicePaused(VoiceId voice, bool paused) override;
    void setParams(VoiceId voice, const VoiceParams& params) override;
    void seek(VoiceId voice, float seconds) override;
    VoiceInfo info(VoiceId voice) const override;
    void setGlobalPause(bool paused) override { globalPause_ = paused; }
    void setMasterGain(float gain) override { masterGain_ = gain; }
    void setListener(Vector3 position, Quaternion rotation) override;
    void update(float unscaledSeconds) override;

    float masterGain() const { return masterGain_; }
    Vector3 listenerPosition() const { return listenerPosition_; }
    int voiceCount() const { return static_cast<int>(voices_.size()); }
    /// Clip buffers made so far, as a device would make them: one per clip, at prepare() or at
    /// the first start of a clip that was not prepared.
    int buffersCreated() const { return static_cast<int>(buffers_.size()); }

  private:
    void advance(VoiceInfo& voice, float seconds);

    std::unordered_map<VoiceId, VoiceInfo> voices_;
    std::unordered_set<std::uint64_t> buffers_;  // by clip id
    VoiceId nextVoice_ = 1;
    bool globalPause_ = false;
    float masterGain_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
};

}  // namespace eng

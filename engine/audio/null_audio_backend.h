#pragma once
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace eng {

/// A back-end without a device: voices play silently, their position advances with the
/// unscaled frame time times their pitch, and a clip that does not loop ends after its length.
class NullAudioBackend : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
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

  private:
    void advance(VoiceInfo& voice, float seconds);

    std::unordered_map<VoiceId, VoiceInfo> voices_;
    VoiceId nextVoice_ = 1;
    bool globalPause_ = false;
    float masterGain_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
};

}  // namespace eng

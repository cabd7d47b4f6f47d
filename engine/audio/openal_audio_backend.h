#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace eng {

/// Voices on the default OpenAL device: one OpenAL source per voice, one buffer per clip
/// (created when the clip is prepared or first played, dropped once the clip is gone).
/// OpenAL's handles stay in the .cpp.
class OpenALAudioBackend : public AudioBackend {
  public:
    /// Opens the default device; nullptr and a reason when there is none.
    static std::unique_ptr<OpenALAudioBackend> open(std::string& error);
    ~OpenALAudioBackend() override;

    const char* name() const override { return "OpenAL"; }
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
    void setGlobalPause(bool paused) override;
    void setMasterGain(float gain) override;
    void setListener(Vector3 position, Quaternion rotation) override;
    void update(float unscaledSeconds) override;

  private:
    struct Device;
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        bool started = false;
        bool userPaused = false;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };

    explicit OpenALAudioBackend(std::unique_ptr<Device> device);
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void applyParams(const Voice& voice) const;
    // Plays or holds the voice's OpenAL source as the two pauses require.
    void applyRunState(const Voice& voice) const;
    bool ended(const Voice& voice) const;

    std::unique_ptr<Device> device_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<std::uint64_t, Buffer> buffers_;
    VoiceId nextVoice_ = 1;
    bool globalPause_ = false;
};

}  // namespace eng

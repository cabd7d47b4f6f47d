#pragma once
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class AudioClip;

/// How one voice sounds: what the audio source asks of it.
struct VoiceParams {
    /// Gain 0..1, mute and one-shot scale already applied.
    float gain = 1;
    /// Playback speed; 1 is the recorded pitch.
    float pitch = 1;
    bool loop = false;
    /// 0 plays the voice flat (no position), 1 places it at `position` in the world.
    float spatialBlend = 0;
    Vector3 position;
    /// Distance (world units) up to which a placed voice is heard at full gain, and beyond which
    /// it stops getting quieter.
    float minDistance = 1;
    float maxDistance = 500;
};

/// What a back-end reports about one voice.
struct VoiceInfo {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    /// Started and not yet ended or stopped (a voice held by pause still counts).
    bool playing = false;
    /// Held by the source's own pause.
    bool paused = false;
    /// Playback position in seconds of the clip.
    float time = 0;
};

/// The sound device behind the audio sources. A voice plays one clip at a time; sources own
/// voices by id. Two implementations: OpenAL on a real device, and a null back-end that plays
/// nothing but keeps the same state, so that headless runs and tests can see what would sound.
class AudioBackend {
  public:
    using VoiceId = int;
    virtual ~AudioBackend() = default;

    /// A short name for the log ("OpenAL", "null").
    virtual const char* name() const = 0;
    /// Makes the device ready to play the clip (its buffer), so that starting it later does
    /// no such work during a frame. Starting a clip that was not prepared prepares it then.
    virtual void prepare(const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;
    /// Starts the clip on the voice from offsetSeconds, replacing whatever it played.
    virtual void start(VoiceId voice, std::shared_ptr<const AudioClip> clip, float offsetSeconds,
                       const VoiceParams& params) = 0;
    virtual void stop(VoiceId voice) = 0;
    /// The source's own pause; independent of the global pause.
    virtual void setVoicePaused(VoiceId voice, bool paused) = 0;
    virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
    /// Moves the playback position of a started voice, in seconds.
    virtual void seek(VoiceId voice, float seconds) = 0;
    virtual VoiceInfo info(VoiceId voice) const = 0;

    /// Holds every voice where it is (true) or lets them go on (false).
    virtual void setGlobalPause(bool paused) = 0;
    /// Gain 0..1 applied on top of every voice.
    virtual void setMasterGain(float gain) = 0;
    virtual void setListener(Vector3 position, Quaternion rotation) = 0;
    /// Called once per frame with the unscaled frame time in seconds.
    virtual void update(float unscaledSeconds) = 0;
};

}  // namespace eng

#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

/// Plays a clip on its scene object: volume, pitch, loop, mute, play / stop / pause, and
/// one-shots that overlap without cutting each other or the clip off. Disabling the source
/// stops everything it plays; with playOnAwake it starts its clip whenever it becomes enabled.
class AudioSource : public Component {
  public:
    ~AudioSource() override;

    const AssetRef<AudioClip>& clip() const { return clip_; }
    /// Sets the clip; a different clip stops what the source is playing.
    void setClip(AssetRef<AudioClip> clip);
    /// 0..1; values outside are clamped.
    float volume() const { return volume_; }
    void setVolume(float volume);
    /// Playback speed, 1 the recorded pitch; clamped to 0..10.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    /// A muted source goes on playing, silently.
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// 0 plays flat, 1 from the object's position in the world (clamped to 0..1).
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);

    /// Starts the clip from the beginning. A disabled source or one without a clip plays
    /// nothing (the first logs a warning).
    void play();
    /// Stops the clip and every one-shot.
    void stop();
    /// Holds the clip and the one-shots where they are; unPause lets them go on.
    void pause();
    void unPause();
    /// True while the clip or a one-shot plays (also while the global pause holds it; false
    /// while this source is paused).
    bool isPlaying() const;
    /// Playback position of the clip in seconds (0 when not playing).
    float time() const;
    void setTime(float seconds);

    /// Plays a clip once at volume() times volumeScale, alongside whatever already plays.
    void playOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1);
    /// One-shots still sounding.
    int oneShotCount() const;

    /// What the back-end plays for the clip, and for each one-shot not yet cleared away (for
    /// tests and tools).
    VoiceInfo clipPlayback() const;
    std::vector<VoiceInfo> oneShotPlayback() const;

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;

  private:
    struct OneShot {
        AudioBackend::VoiceId voice;
        float scale;
    };
    bool readyToPlay(const char* what);
    AudioBackend& backend();
    void setVoicesPaused(bool paused);
    VoiceParams paramsFor(float scale, bool oneShot) const;
    void pushParams();
    void dropFinishedOneShots();
    void releaseVoices();
    void record(const AudioClip& clip, float scale, bool oneShot);

    AssetRef<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;

    std::shared_ptr<AudioBackend> backend_;
    AudioBackend::VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    Vector3 lastPosition_;
};

}  // namespace eng

#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

namespace eng {

/// The engine's sound: the back-end every audio source plays on, the global pause and the
/// master volume. Created on first use with the null back-end; the window build calls
/// useOpenAL() at start-up to play on the real device.
class AudioSystem : public EngineSystem {
  public:
    /// One play() or playOneShot() that started a sound; kept for tests and the report.
    struct PlayRecord {
        std::string object;  ///< name of the source's scene object
        std::string clip;    ///< the clip's name
        float volume = 1;    ///< source volume times the one-shot scale, 0..1
        bool oneShot = false;
        double unscaledTime = 0;  ///< seconds since the engine started
    };

    AudioSystem();
    ~AudioSystem() override;

    /// The audio system of the current engine.
    static AudioSystem& current();

    /// Switches to the default OpenAL device. Without a device (or once sounds exist on the
    /// null back-end) it logs why, keeps the null back-end and returns false.
    bool useOpenAL();
    /// True when a real device plays the sound.
    bool hasDevice() const { return hasDevice_; }
    AudioBackend& backend() const { return *backend_; }
    /// Hands a clip just loaded from its file to the current engine's sound device, so that
    /// its buffer is made while the scene loads and not on the frame that first plays it.
    /// Without an engine or an audio system yet, the first play makes it.
    static void clipLoaded(const std::shared_ptr<const AudioClip>& clip);
    /// Shared with the sources, so that a source can release its voices even after the engine
    /// has let go of the system.
    const std::shared_ptr<AudioBackend>& sharedBackend() const { return backend_; }

    /// The global pause: holds every sound where it is; sounds started meanwhile wait too.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    /// Master volume 0..1 over every sound (clamped).
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }

    /// Sounds started since the engine began (the latest 1000).
    const std::deque<PlayRecord>& played() const { return played_; }
    /// Total number of sounds started, including those dropped from played().
    int playCount() const { return playCount_; }
    void recordPlay(PlayRecord record);

    /// Advances the back-end by the unscaled frame time.
    void beginFrame() override;

  private:
    std::shared_ptr<AudioBackend> backend_;
    bool hasDevice_ = false;
    bool paused_ = false;
    float masterVolume_ = 1;
    std::deque<PlayRecord> played_;
    int playCount_ = 0;
};

}  // namespace eng

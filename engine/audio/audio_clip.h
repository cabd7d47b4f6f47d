#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

/// A sound held in memory as interleaved signed 16-bit samples. Loaded from WAV or OGG files
/// (scene files name them by their path under content/) or built from samples in code.
class AudioClip {
  public:
    /// A clip from interleaved samples; nullptr when channels, rate or sample count make no
    /// sense (no channels, a rate outside 1000..384000 Hz, a count that is not whole frames).
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> samples);
    /// Reads a WAV or OGG (Vorbis) file; nullptr and a reason naming the file on failure.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file,
                                               std::string& error);

    /// The file name without folder and extension, or the name given in code.
    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    /// Sample rate in Hz.
    int frequency() const { return frequency_; }
    /// Length in sample frames (one sample per channel).
    int samples() const { return frames_; }
    /// Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    /// Interleaved samples, channels() per frame. A clip read from a file whose samples were
    /// released reads them again (empty, with a warning, if the file can no longer be read).
    const std::vector<std::int16_t>& data() const;
    /// Frees the samples of a clip read from a file once the audio device holds its own copy;
    /// a clip built from samples in code keeps them, having nowhere to read them again.
    void releaseSamples() const;
    /// False while the samples of a file clip are released.
    bool hasSamples() const { return !released_; }
    /// A number no other clip of this run has; back-ends key their buffers by it.
    std::uint64_t id() const { return id_; }

  private:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

    /// Decodes the whole file; false with a reason naming it.
    static bool decode(const std::filesystem::path& file, std::vector<std::int16_t>& samples,
                       int& channels, int& frequency, std::string& error);

    std::string name_;
    int channels_;
    int frequency_;
    int frames_;
    /// Where a clip read from a file reads its samples again; empty for a clip built in code.
    std::filesystem::path source_;
    mutable std::vector<std::int16_t> data_;
    mutable bool released_ = false;
    std::uint64_t id_;
};

}  // namespace eng

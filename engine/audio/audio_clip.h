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
    int samples() const { return static_cast<int>(data_.size() / channels_); }
    /// Length in seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    /// Interleaved samples, channels() per frame.
    const std::vector<std::int16_t>& data() const { return data_; }
    /// A number no other clip of this run has; back-ends key their buffers by it.
    std::uint64_t id() const { return id_; }

  private:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

    std::string name_;
    int channels_;
    int frequency_;
    std::vector<std::int16_t> data_;
    std::uint64_t id_;
};

}  // namespace eng

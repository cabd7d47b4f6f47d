/*
 * Decodes sound files through libsndfile into 16-bit samples, which can be dropped and decoded
 * again on demand. A load by asset path runs through loadClipAsset, loadFile, decode and
 * fromSamples, and the finished clip is then announced to the audio system. data() undoes a
 * release by decoding the remembered path again. Channels, rate and frame count are fixed at
 * construction, so length() stays right while the samples are out of memory.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <atomic>

#include "engine/audio/audio_system.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

namespace {

constexpr int kMaxChannels = 8;
constexpr int kMinFrequency = 1000;
constexpr int kMaxFrequency = 384000;
// Ten minutes of 48 kHz stereo: far beyond any sound of the game, small enough to hold in memory.
constexpr sf_count_t kMaxSamples = sf_count_t(48000) * 2 * 600;

// The atomic increment keeps ids distinct even when clips are constructed on several threads.
std::uint64_t nextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

bool validFormat(int channels, int frequency) {
    return channels >= 1 && channels <= kMaxChannels && frequency >= kMinFrequency &&
           frequency <= kMaxFrequency;
}

// Closes the file on every way out of loadFile.
struct SoundFile {
    SNDFILE* handle = nullptr;
    ~SoundFile() {
        if (handle) sf_close(handle);
    }
};

std::shared_ptr<void> loadClipAsset(const std::string& path, std::string& error) {
    std::filesystem::path full = Resources::path(path);
    if (full.empty()) {
        error = "refused audio path \"" + path + "\"";
        return nullptr;
    }
    auto clip = AudioClip::loadFile(full, error);
    if (clip) AudioSystem::clipLoaded(clip);
    return clip;
}

// Initialising this constant registers the loader as a side effect; the value itself is not
// needed.
[[maybe_unused]] const bool loaderRegistered = [] {
    AssetLoaders::add(typeid(AudioClip), loadClipAsset);
    return true;
}();

}  // namespace

// The division needs a non-zero channel count, which fromSamples has checked. frames_ is declared
// before data_, so the size is read before the samples are moved away; swapping those members
// would give zero frames.
AudioClip::AudioClip(std::string name, int channels, int frequency,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<std::size_t>(channels))),
      data_(std::move(samples)),
      id_(nextClipId()) {}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> samples) {
    // The format check comes first because the remainder would divide by zero for no channels.
    // Seven samples in two channels are refused; an empty vector passes and gives a clip of length
    // 0.
    if (!validFormat(channels, frequency) || samples.size() % channels != 0) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

bool AudioClip::decode(const std::filesystem::path& file, std::vector<std::int16_t>& samples,
                       int& channels, int& frequency, std::string& error) {
    const std::string shown = file.string();
    SF_INFO info{};
    SoundFile sound;
    sound.handle = sf_open(shown.c_str(), SFM_READ, &info);
    if (!sound.handle) {
        error = "cannot read audio file \"" + shown + "\": " + sf_strerror(nullptr);
        return false;
    }
    if (!validFormat(info.channels, info.samplerate)) {
        error = "audio file \"" + shown + "\" has " + std::to_string(info.channels) +
                " channels at " + std::to_string(info.samplerate) +
                " Hz; 1 to 8 channels at 1000 to 384000 Hz are supported";
        return false;
    }
    // The limit counts samples over all channels, 57,600,000 of them, so 48 kHz stereo reaches it
    // after ten minutes.
    if (info.frames <= 0 || info.frames * info.channels > kMaxSamples) {
        error = "audio file \"" + shown + "\" is empty or longer than ten minutes";
        return false;
    }
    samples.assign(static_cast<std::size_t>(info.frames * info.channels), 0);
    sf_count_t read = sf_readf_short(sound.handle, samples.data(), info.frames);
    if (read <= 0) {
        error = "cannot decode audio file \"" + shown + "\": " + sf_strerror(sound.handle);
        return false;
    }
    // The decoder may deliver fewer frames than the header announced; the zero-filled tail is cut
    // off so that it does not count towards the length.
    samples.resize(static_cast<std::size_t>(read * info.channels));
    channels = info.channels;
    frequency = info.samplerate;
    return true;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file,
                                               std::string& error) {
    std::vector<std::int16_t> samples;
    int channels = 0, frequency = 0;
    if (!decode(file, samples, channels, frequency, error)) return nullptr;
    auto clip = fromSamples(file.stem().string(), channels, frequency, std::move(samples));
    if (clip) clip->source_ = file;
    return clip;
}

const std::vector<std::int16_t>& AudioClip::data() const {
    if (!released_) return data_;
    // Cleared before decoding, so a file that fails is tried and warned about once, not on each
    // call. After a failure the resize below fills the emptied vector with zeros, giving silence
    // of the original length.
    released_ = false;
    int channels = 0, frequency = 0;
    std::string error;
    if (!decode(source_, data_, channels, frequency, error) || channels != channels_ ||
        frequency != frequency_) {
        Log::warning("The sound \"" + name_ +
                     "\" stays silent: " + (error.empty() ? "its file has changed" : error));
        data_.clear();
    }
    // Keeps length() and the samples in step should the file have changed in between.
    data_.resize(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_));
    return data_;
}

void AudioClip::releaseSamples() const {
    if (source_.empty() || released_) return;
    released_ = true;
    // Swapping with an empty vector gives the memory back, which clear() need not do. References
    // obtained from data() must not be used to read samples after this.
    std::vector<std::int16_t>().swap(data_);
}

}  // namespace eng

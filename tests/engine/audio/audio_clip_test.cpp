/*
 * Covers the life of a clip's samples: decoding from a file, release, reading back on demand, and
 * refusal of bad input. The file tests write a real sound file into a temporary directory, load it
 * and compare the clip with the numbers used for writing. A clip made from a file can drop its
 * samples and fetch them again through data(), while one built in code has to hold on to them. The
 * last test loads through a content path instead of a full one.
 */
#include <sndfile.h>

#include <fstream>

#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace eng {
namespace {

// One file to write and the values expected back. Frames count per channel, so 11025 stereo frames
// are 22050 samples.
struct SoundFileCase {
    const char* file;
    int format;
    int channels;
    int rate;
    int frames;
};

// Writes a short sine tone with the sound-file library, as the content tools would.
void writeTone(const std::filesystem::path& path, const SoundFileCase& c) {
    SF_INFO info{};
    info.samplerate = c.rate;
    info.channels = c.channels;
    info.format = c.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed ASSERT returns from this helper but not from the calling test, which then goes on
    // to its own load check. With a null handle, sf_strerror describes the last failed open.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(static_cast<std::size_t>(c.frames * c.channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<short>(8000 * std::sin(0.05 * static_cast<double>(i)));
    // The writef form counts frames, not single samples, so the channel count must not be
    // multiplied in here.
    EXPECT_EQ(sf_writef_short(file, samples.data(), c.frames), c.frames);
    sf_close(file);
}

class ClipFileTest : public ::testing::TestWithParam<SoundFileCase> {
  protected:
    TempDirectory dir{"tidejump-audio"};
};

TEST_P(ClipFileTest, LoadsChannelsRateAndLength) {
    const SoundFileCase& c = GetParam();
    writeTone(dir / c.file, c);
    std::string error;
    auto clip = AudioClip::loadFile(dir / c.file, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->frequency(), c.rate);
    // Both cases last half a second: 8000 / 16000 and 11025 / 22050.
    EXPECT_NEAR(clip->length(), static_cast<float>(c.frames) / c.rate, 0.01f);
    EXPECT_EQ(clip->name(), std::filesystem::path(c.file).stem().string());
    // A buffer of the right size but left at zero would pass the checks above; the tone must have
    // a peak.
    EXPECT_NE(*std::max_element(clip->data().begin(), clip->data().end()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ClipFileTest,
    ::testing::Values(SoundFileCase{"beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16000, 8000},
                      SoundFileCase{"engine.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050,
                                    11025}),
    [](const auto& info) {
        // Test names may not contain a dot, so the extension is cut to "wav" or "ogg".
        return std::filesystem::path(info.param.file).extension().string().substr(1);
    });

TEST(AudioClip, AFileClipReadsItsReleasedSamplesAgain) {
    TempDirectory dir("tidejump-audio");
    writeTone(dir / "beep.wav", {"beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16000, 8000});
    std::string error;
    auto clip = AudioClip::loadFile(dir / "beep.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    const std::vector<std::int16_t> before = clip->data();
    // The frame count must survive the release, while data() has to read the file again.
    // hasSamples() is therefore checked before data() is called, and once more after it.
    clip->releaseSamples();
    EXPECT_FALSE(clip->hasSamples());
    EXPECT_EQ(clip->samples(), 8000);
    EXPECT_EQ(clip->data(), before);
    EXPECT_TRUE(clip->hasSamples());
}

TEST(AudioClip, TheSilentBackEndKeepsNoSamplesOfAFileClip) {
    TempDirectory dir("tidejump-audio");
    writeTone(dir / "beep.ogg", {"beep.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 16000, 1600});
    std::string error;
    auto clip = AudioClip::loadFile(dir / "beep.ogg", error);
    ASSERT_NE(clip, nullptr) << error;
    NullAudioBackend silent;
    // Preparing a clip on the silent back-end releases its samples, yet its length stays known.
    silent.prepare(clip);
    EXPECT_FALSE(clip->hasSamples());
    EXPECT_EQ(clip->samples(), 1600);
}

TEST(AudioClip, AClipBuiltInCodeKeepsItsSamples) {
    std::vector<std::int16_t> tone{1, 2, 3, 4};
    auto clip = AudioClip::fromSamples("tone", 1, 1000, tone);
    ASSERT_NE(clip, nullptr);
    // There is no file to read these samples back from, so the release must leave them in place.
    clip->releaseSamples();
    EXPECT_TRUE(clip->hasSamples());
    EXPECT_EQ(clip->data(), tone);
}

TEST(AudioClip, AReleasedClipWhoseFileIsGoneIsSilentAndSaysSo) {
    TempDirectory dir("tidejump-audio");
    writeTone(dir / "beep.wav", {"beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 16000, 800});
    std::string error;
    auto clip = AudioClip::loadFile(dir / "beep.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    // Release comes before removal, so data() has to go to the missing file. It then gives 800
    // zeros, the clip's old length, and logs a warning naming the clip.
    clip->releaseSamples();
    std::filesystem::remove(dir / "beep.wav");
    LogCapture log;
    EXPECT_EQ(clip->data(), std::vector<std::int16_t>(800));
    EXPECT_TRUE(log.contains("beep", LogLevel::Warning));
}

TEST(AudioClip, AFileThatIsNotSoundIsRefusedWithItsName) {
    TempDirectory dir("tidejump-audio");
    // The name ends in .wav but the content is text, so the extension alone does not get a file
    // accepted.
    std::ofstream(dir / "notes.wav") << "this is not a sound";
    std::string error;
    EXPECT_EQ(AudioClip::loadFile(dir / "notes.wav", error), nullptr);
    EXPECT_NE(error.find("notes.wav"), std::string::npos) << error;
    EXPECT_EQ(AudioClip::loadFile(dir / "missing.ogg", error), nullptr);
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
}

TEST(AudioClip, SamplesThatMakeNoSoundAreRefused) {
    // Three samples cannot be split over two channels, zero channels hold nothing, and a rate of
    // 10 Hz is refused. The accepted clip has 4000 / 2 = 2000 frames, which last 2 seconds at 1000
    // Hz.
    EXPECT_EQ(AudioClip::fromSamples("odd", 2, 44100, std::vector<std::int16_t>(3)), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("mute", 0, 44100, {}), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("slow", 1, 10, std::vector<std::int16_t>(4)), nullptr);
    auto clip = AudioClip::fromSamples("ok", 2, 1000, std::vector<std::int16_t>(4000));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 2000);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

using AudioClipTest = tj::test::EngineTest;

TEST_F(AudioClipTest, SceneFieldsLoadClipsByContentPath) {
    TempDirectory content("tidejump-content");
    std::filesystem::create_directories(content / "sounds");
    writeTone(content / "sounds" / "star.wav",
              {"star.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800});
    // The root has to be set before the load, because the reference resolves "sounds/star.wav"
    // against it.
    Paths::setContentRoot(content.path());
    AssetRef<AudioClip> ref;
    std::string error;
    EXPECT_TRUE(ref.load("sounds/star.wav", error)) << error;
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->length(), 0.1f, 1e-4f);
    AssetRef<AudioClip> outside;
    // This path climbs out of the content root: the load returns false and the reference stays
    // empty.
    EXPECT_FALSE(outside.load("../star.wav", error));
    EXPECT_FALSE(outside);
}

}  // namespace
}  // namespace eng

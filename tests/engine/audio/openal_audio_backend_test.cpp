/*
 * Exercises the OpenAL back-end through its silent driver, first directly with voices and clips,
 * then through the audio system. Tests that need an open device skip themselves when none can be
 * had. The system may switch to OpenAL only before a sound exists, so the order of opening and
 * playing matters here.
 */
#include "engine/audio/openal_audio_backend.h"

#include <sndfile.h>

#include <cstdlib>

#include "engine/platform/temp_directory.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace eng {
namespace {

// OpenAL Soft's silent output driver: the real back-end, on machines without a sound card.
std::unique_ptr<OpenALAudioBackend> openSilentDevice() {
    // OpenAL Soft reads this variable when it starts up, so it must be set before the device is
    // opened.
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    return OpenALAudioBackend::open(error);
}

TEST(OpenALAudioBackend, PlaysPausesAndStopsAVoice) {
    auto device = openSilentDevice();
    if (!device) GTEST_SKIP() << "no OpenAL device, not even the silent one";
    auto clip = AudioClip::fromSamples("tone", 1, 8000, std::vector<std::int16_t>(80000));
    AudioBackend::VoiceId voice = device->createVoice();
    VoiceParams params;
    params.gain = 0.5f;
    params.loop = true;
    device->start(voice, clip, 2.0f, params);
    VoiceInfo info = device->info(voice);
    EXPECT_TRUE(info.playing);
    // A real device keeps its own time, so the position is checked against a lower bound. The clip
    // lasts 10 s, well past the starting offset of 2.
    EXPECT_GE(info.time, 2.0f);
    EXPECT_EQ(info.params.gain, 0.5f);
    device->setGlobalPause(true);
    // The global pause leaves a voice counted as playing; pausing the voice itself shows in its
    // own flag.
    EXPECT_TRUE(device->info(voice).playing);
    device->setVoicePaused(voice, true);
    EXPECT_TRUE(device->info(voice).paused);
    device->stop(voice);
    EXPECT_FALSE(device->info(voice).playing);
    device->destroyVoice(voice);
}

TEST(OpenALAudioBackend, AFileClipPlaysFromTheDevicesCopyOfItsSamples) {
    auto device = openSilentDevice();
    if (!device) GTEST_SKIP() << "no OpenAL device, not even the silent one";
    TempDirectory dir("tidejump-audio");
    std::vector<std::int16_t> tone(16000, 4000);
    // The fields in order are frames, sample rate, channels, format, sections and seekable.
    SF_INFO format{0, 8000, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0, 0};
    SNDFILE* file = sf_open((dir / "hum.wav").c_str(), SFM_WRITE, &format);
    ASSERT_NE(file, nullptr);
    sf_writef_short(file, tone.data(), 16000);
    sf_close(file);
    std::string error;
    auto clip = AudioClip::loadFile(dir / "hum.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    device->prepare(clip);
    EXPECT_FALSE(clip->hasSamples());
    AudioBackend::VoiceId voice = device->createVoice();
    device->start(voice, clip, 1.0f, VoiceParams{});
    VoiceInfo info = device->info(voice);
    EXPECT_TRUE(info.playing);
    EXPECT_GE(info.time, 1.0f);
    // Starting must use the buffer made by prepare() and not read the file back into the clip.
    EXPECT_FALSE(clip->hasSamples());
    device->destroyVoice(voice);
}

TEST_F(AudioTest, TheDeviceOpensOnlyBeforeAnySoundExists) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    AudioSource& early = speaker(clip(1.0f));
    // This sound starts on the null back-end, so the later switch is refused with a warning and no
    // device is opened.
    early.play();
    LogCapture log;
    EXPECT_FALSE(audio.useOpenAL());
    EXPECT_TRUE(log.contains("before any sound exists", LogLevel::Warning));
    EXPECT_FALSE(audio.hasDevice());
}

TEST_F(AudioTest, SourcesPlayOnTheDeviceOnceOpened) {
    auto probe = openSilentDevice();
    if (!probe) GTEST_SKIP() << "no OpenAL device, not even the silent one";
    // The probe only shows whether a device can be opened. It is closed again before the audio
    // system opens its own.
    probe.reset();
    ASSERT_TRUE(audio.useOpenAL());
    // Under the global pause a started source still counts as playing, so the check does not
    // depend on the device's clock.
    audio.setPaused(true);
    AudioSource& source = speaker(clip(2.0f));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_STREQ(audio.backend().name(), "OpenAL");
}

}  // namespace
}  // namespace eng

/*
 * Drives audio sources through frames on the null back-end and checks both what the source reports
 * and what its voices received. A test usually makes a speaker with a silent clip, starts it, runs
 * some time and compares position, gain or voice count. The clip and the one-shots of a source
 * play side by side, so several tests check that a change to one leaves the other right. Pausing,
 * disabling and destroying are covered as well.
 */
#include "engine/audio/audio_listener.h"
#include "tests/engine/audio/audio_test_fixture.h"

namespace eng {
namespace {

// A run of one second-long clip: how it is played, for how long, and the state expected
// afterwards. An ended clip reports time 0, not its length.
struct PlaybackCase {
    const char* label;
    bool loop;
    float pitch;
    float runSeconds;
    bool playing;
    float time;
};

class PlaybackTest : public AudioTest, public ::testing::WithParamInterface<PlaybackCase> {};

TEST_P(PlaybackTest, PositionAdvancesWithUnscaledTimeAndAClipEndsAfterItsLength) {
    const PlaybackCase& c = GetParam();
    AudioSource& source = speaker(clip(1.0f));
    source.setLoop(c.loop);
    source.setPitch(c.pitch);
    Time::setTimeScale(0.25f);  // sound does not slow down with the game
    source.play();
    // At the time scale of 0.25, a position that followed game time would reach 0.125 after half a
    // second instead of the 0.5 expected.
    run(c.runSeconds);
    EXPECT_EQ(source.isPlaying(), c.playing);
    EXPECT_NEAR(source.time(), c.time, 0.02f);
}

// The position is run time times pitch, wrapped when looping: 2.5 s looped gives 0.5 and 1.5 s at
// half pitch gives 0.75. At double pitch 0.6 s covers 1.2 s of sound, past the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaybackTest,
    ::testing::Values(PlaybackCase{"half_way", false, 1, 0.5f, true, 0.5f},
                      PlaybackCase{"ended", false, 1, 1.1f, false, 0},
                      PlaybackCase{"looping", true, 1, 2.5f, true, 0.5f},
                      PlaybackCase{"double_pitch_ends_early", false, 2, 0.6f, false, 0},
                      PlaybackCase{"half_pitch_still_playing", false, 0.5f, 1.5f, true, 0.75f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
    AudioSource& source = speaker(clip(2.0f));
    source.play();
    source.playOneShot(clip(2.0f, "shot"));
    run(0.5f);
    // Both sounds last 2 s and only 0.5 s has run, so neither could have ended by itself.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(source.oneShotCount(), 0);
}

TEST_F(AudioTest, VolumeAndPitchAreClampedAndReachTheVoice) {
    AudioSource& source = speaker(clip(1.0f));
    source.play();
    source.setVolume(1.5f);
    EXPECT_EQ(source.volume(), 1.0f);
    source.setVolume(-0.2f);
    EXPECT_EQ(source.volume(), 0.0f);
    // The clip is already playing, so the new values must reach its running voice without another
    // play().
    source.setVolume(0.25f);
    source.setPitch(3.5f);
    EXPECT_EQ(source.clipPlayback().params.gain, 0.25f);
    EXPECT_EQ(source.clipPlayback().params.pitch, 3.5f);
    // Pitch is held at zero from below, while 3.5 above went through unchanged.
    source.setPitch(-1);
    EXPECT_EQ(source.pitch(), 0.0f);
}

TEST_F(AudioTest, MutedSourceKeepsPlayingSilently) {
    AudioSource& source = speaker(clip(1.0f));
    source.setVolume(0.8f);
    source.play();
    source.setMute(true);
    run(0.5f);
    EXPECT_TRUE(source.isPlaying());
    // Mute sets the voice's gain to zero but leaves the source's own volume alone, which is how
    // unmuting can bring 0.8 back.
    EXPECT_EQ(source.clipPlayback().params.gain, 0.0f);
    EXPECT_EQ(source.volume(), 0.8f);
    source.setMute(false);
    EXPECT_EQ(source.clipPlayback().params.gain, 0.8f);
}

TEST_F(AudioTest, OneShotsOverlapAtTheirVolumeScaleWithoutCuttingTheClip) {
    AudioSource& source = speaker(clip(3.0f, "engine"));
    source.setVolume(0.5f);
    source.play();
    source.playOneShot(clip(1.0f, "star"), 0.5f);
    run(0.5f);
    source.playOneShot(clip(1.0f, "voice"));
    auto shots = source.oneShotPlayback();
    ASSERT_EQ(shots.size(), 2u);
    // A one-shot's gain is the source volume times its scale: 0.5 * 0.5 = 0.25 for the first, and
    // 0.5 for the second, which uses the default scale.
    EXPECT_EQ(shots[0].params.gain, 0.25f);
    EXPECT_EQ(shots[1].params.gain, 0.5f);
    EXPECT_FALSE(shots[0].params.loop);
    EXPECT_EQ(source.oneShotCount(), 2);
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);

    run(0.6f);  // the first one-shot has ended, the second goes on
    EXPECT_EQ(source.oneShotCount(), 1);
    ASSERT_GE(audio.played().size(), 3u);
    // Entries follow the order of starting, so index 0 is the engine clip and 1 the first
    // one-shot. The logged volume already includes the scale.
    const auto& star = audio.played()[1];
    EXPECT_EQ(star.clip, "star");
    EXPECT_TRUE(star.oneShot);
    EXPECT_EQ(star.volume, 0.25f);
    EXPECT_EQ(star.object, "Speaker");
}

TEST_F(AudioTest, GlobalPauseHoldsPlaybackAndSoundsStartedMeanwhile) {
    AudioSource& music = speaker(clip(2.0f));
    music.play();
    run(0.5f);
    audio.setPaused(true);
    AudioSource& late = speaker(clip(2.0f));
    late.play();
    run(1.0f);
    EXPECT_TRUE(music.isPlaying());
    // The paused second must not count: music stays at 0.5, and the source started meanwhile waits
    // at 0. After release both move on together by half a second.
    EXPECT_NEAR(music.time(), 0.5f, 0.02f);
    EXPECT_NEAR(late.time(), 0.0f, 1e-6f);
    audio.setPaused(false);
    run(0.5f);
    EXPECT_NEAR(music.time(), 1.0f, 0.02f);
    EXPECT_NEAR(late.time(), 0.5f, 0.02f);
}

TEST_F(AudioTest, SourcePauseHoldsPositionUntilUnpaused) {
    AudioSource& source = speaker(clip(2.0f));
    source.play();
    run(0.5f);
    source.pause();
    run(1.0f);
    // A source paused by itself reports that it is not playing, unlike one held by the global
    // pause, which still does.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 0.02f);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
    LogCapture log;
    AudioSource& source = speaker(clip(2.0f));
    source.play();
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    // Playing while disabled starts nothing and logs a warning. Disabling had already stopped the
    // first playback.
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("disabled audio source", LogLevel::Warning));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    AudioSource& source = speaker(clip(2.0f));
    source.setPlayOnAwake(true);
    // The source was enabled before the flag was set, so it has to be switched off and on for the
    // flag to act.
    source.setEnabled(false);
    source.setEnabled(true);
    EXPECT_TRUE(source.isPlaying());
    source.setPlayOnAwake(false);
    // Disabling stops the sound, and with the flag cleared enabling neither restarts nor resumes
    // it.
    source.setEnabled(false);
    source.setEnabled(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, AnotherClipStopsTheSourceAndTheSameClipDoesNot) {
    AssetRef<AudioClip> ground = clip(2.0f, "ground");
    AudioSource& source = speaker(ground);
    source.play();
    // Setting the clip the source already has must not interrupt it; a different clip stops
    // playback and waits for a new play().
    source.setClip(ground);
    EXPECT_TRUE(source.isPlaying());
    source.setClip(clip(2.0f, "brake"));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, MasterVolumeIsClampedAndReachesTheDevice) {
    audio.setMasterVolume(2);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    audio.setMasterVolume(0.3f);
    EXPECT_EQ(device().masterGain(), 0.3f);
}

TEST_F(AudioTest, TheLatestEnabledListenerHearsFromItsPosition) {
    auto& camera = GameObject::create("Camera");
    camera.transform().setPosition({3, 2, -6});
    camera.addComponent<AudioListener>();
    // The device learns the listener's position during a frame, so one has to run before it is
    // read.
    run(kFrame);
    EXPECT_EQ(device().listenerPosition(), Vector3(3, 2, -6));
    EXPECT_EQ(AudioListener::active(), camera.getComponent<AudioListener>());
}

TEST_F(AudioTest, DestroyedSourceReleasesItsVoices) {
    AudioSource& source = speaker(clip(2.0f));
    source.play();
    source.playOneShot(clip(1.0f));
    // One voice belongs to the clip and one to the one-shot. Destruction takes effect at the end
    // of a frame, so the count drops after the next run.
    EXPECT_EQ(device().voiceCount(), 2);
    GameObject::destroy(&source.gameObject());
    run(kFrame);
    EXPECT_EQ(device().voiceCount(), 0);
}

}  // namespace
}  // namespace eng

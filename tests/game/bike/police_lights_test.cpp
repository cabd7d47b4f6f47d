/*
 * Steps a light bar through frames of chosen length and reads back which lamps are lit, which
 * phase the flash is in and what the siren does. The fixture builds the bar with two red and two
 * blue lamps, an audio source and two clips made in memory, and activates it only when all are
 * connected. The tests then cover the start of the siren, the flash cycle at long and short
 * frames, and switching off and on through activeLight.
 */
#include "game/bike/police_lights.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/light.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using tj::test::BikeExtrasTest;

constexpr float kPhase = 0.05f;  // one flash phase at the default rate of 20

// The samples are all zero and no sound file is read. The path serves as a label by which a test
// can tell which clip was chosen.
eng::AssetRef<eng::AudioClip> siren(const std::string& name) {
    return eng::AssetRef<eng::AudioClip>(
        "sounds/" + name + ".wav",
        eng::AudioClip::fromSamples(name, 1, 1000, std::vector<std::int16_t>(2000)));
}

class PoliceLightsTest : public BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        auto& bar = eng::GameObject::create("LightBar");
        // Kept inactive while it is put together, so the lights don't start before their clips and
        // lamps are set. Activating the bar at the end of SetUp starts them.
        bar.setActive(false);
        audio = &bar.addComponent<eng::AudioSource>();
        audio->setLoop(true);
        // With this off, a siren that plays in a test was started by PoliceLights and not by the
        // audio source itself.
        audio->setPlayOnAwake(false);
        lights = &bar.addComponent<PoliceLights>();
        lights->policeAudioSource = audio;
        lights->policeAudioClips = {siren("wail"), siren("yelp")};
        for (int i = 0; i < 2; ++i) {
            lights->RedLights.push_back(&lamp(bar, "Red"));
            lights->BlueLights.push_back(&lamp(bar, "Blue"));
        }
        bar.setActive(true);
    }
    static eng::Light& lamp(eng::GameObject& bar, const char* name) {
        auto& g = eng::GameObject::create(name);
        g.transform().setParent(&bar.transform());
        return g.addComponent<eng::Light>();
    }
    /// 'R' red on, 'B' blue on, '-' all dark; anything mixed is '?'.
    char shown() const {
        // A colour counts as shown only when both its lamps are lit and both of the other colour
        // are dark. One red lamp alone gives '?', so lamps of a pair that fall out of step spoil
        // the pattern.
        bool red = lights->RedLights[0]->enabled() && lights->RedLights[1]->enabled();
        bool blue = lights->BlueLights[0]->enabled() && lights->BlueLights[1]->enabled();
        bool anyRed = lights->RedLights[0]->enabled() || lights->RedLights[1]->enabled();
        bool anyBlue = lights->BlueLights[0]->enabled() || lights->BlueLights[1]->enabled();
        if (red && !anyBlue) return 'R';
        if (blue && !anyRed) return 'B';
        if (!anyRed && !anyBlue) return '-';
        return '?';
    }

    eng::AudioSource* audio = nullptr;
    PoliceLights* lights = nullptr;
};

TEST_F(PoliceLightsTest, SirenStartsWithOneOfTheClipsWhenCreated) {
    EXPECT_TRUE(audio->isPlaying());
    const std::string& clip = audio->clip().path();
    EXPECT_TRUE(clip == "sounds/wail.wav" || clip == "sounds/yelp.wav") << clip;
}

TEST_F(PoliceLightsTest, FlashRunsTwelvePhasesOfOneTwentiethSecond) {
    std::string pattern;
    std::vector<int> phases;
    for (int i = 0; i < 14; ++i) {
        frame(kPhase);
        pattern += shown();
        phases.push_back(lights->lightNum);
    }
    // Red is lit in phases 1 and 3, blue in 5 and 7, and the even phases and 8 to 12 are dark. The
    // 13th frame is phase 1 again, which is why the loop runs past 12.
    EXPECT_EQ(pattern, "R-R-B-B-----R-");
    EXPECT_EQ(phases, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
}

TEST_F(PoliceLightsTest, PhaseLastsSeveralShortFrames) {
    // At 60 frames a second a phase of 0.05 s spans three frames.
    std::vector<int> phases;
    for (int i = 0; i < 7; ++i) {
        frame(kFrame);
        phases.push_back(lights->lightNum);
    }
    // The first frame enters phase 1 at once. Three frames of 1/60 s make up 0.05 s, so the fourth
    // frame enters phase 2 and the seventh phase 3.
    EXPECT_EQ(phases, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
}

TEST_F(PoliceLightsTest, SwitchingOffMidCycleDarkensAtOnceAndMutesTheSiren) {
    frame(kPhase);
    ASSERT_EQ(shown(), 'R');
    lights->activeLight = false;
    frame(kPhase);
    EXPECT_EQ(shown(), '-');
    EXPECT_TRUE(audio->mute());
    // Switching off mutes the source but must leave a clip in it.
    EXPECT_FALSE(audio->clip().path().empty());
    lights->activeLight = true;
    frame(kPhase);
    EXPECT_FALSE(audio->mute());
    EXPECT_TRUE(audio->isPlaying());
}

TEST_F(PoliceLightsTest, WithoutClipsSwitchingOffAndOnStillWorks) {
    frame(kPhase);
    // Emptied after the siren has started, so that both switches below meet a list with nothing to
    // choose from.
    lights->policeAudioClips.clear();
    lights->activeLight = false;
    frame(kPhase);
    EXPECT_TRUE(audio->mute());
    EXPECT_EQ(lights->lightNum, 1);  // the flash holds while off
    lights->activeLight = true;
    frame(kPhase);
    frame(kPhase);
    // Phase 1 was held while off, so two lit frames lead to 2 and then 3, which is red. A cycle
    // that began again would stand at 2.
    EXPECT_EQ(lights->lightNum, 3);
    EXPECT_EQ(shown(), 'R');
}

}  // namespace

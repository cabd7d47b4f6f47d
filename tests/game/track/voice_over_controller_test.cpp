// The narrator: which line it speaks for each ride event, in which language, and what happens
// to the music and to missing clips.
#include "game/track/voice_over_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/serialize/scene_loader.h"
#include "game/gameplay/kvx_game_controller.h"
#include "game/state/game_keys.h"
#include "tests/support/engine_test.h"

namespace {

using ClipList = VoiceOverController::ClipList;
using Event = void (VoiceOverController::*)();
constexpr float kFrame = 1.0f / 60.0f;
// The length of every made-up line. The ducking test times its checks around it.
constexpr float kLineSeconds = 1.0f;
constexpr float kMusicVolume = 0.8f;

/// A line of silence named after its language, event and number ("pa_win_1").
eng::AssetRef<eng::AudioClip> line(const std::string& name) {
    // One second at 1000 samples a second in one channel gives 1000 samples, all zero. The length
    // matters here, the sound does not.
    auto frames = static_cast<std::size_t>(std::lround(kLineSeconds * 1000));
    return {"sounds/voice/" + name + ".ogg",
            eng::AudioClip::fromSamples(name, 1, 1000, std::vector<std::int16_t>(frames))};
}

// The numbers 0 and 1 follow the position in the list, so a clip's name tells which index the
// narrator drew.
ClipList lines(const std::string& language, const std::string& event) {
    return {line(language + "_" + event + "_0"), line(language + "_" + event + "_1")};
}

// One ride event: the method that announces it and the two lists it may draw from. They are
// pointers to members, so one loop can fill or check every event on any narrator.
struct EventCase {
    const char* name;
    Event call;
    ClipList VoiceOverController::*english;
    ClipList VoiceOverController::*punjabi;
};

const EventCase kEvents[] = {
    {"checkpoint", &VoiceOverController::CheckPointVoiceOver,
     &VoiceOverController::AllCheckPointSoundEnglish,
     &VoiceOverController::AllCheckPointSoundPunjabi},
    {"stunt", &VoiceOverController::StuntLevelVoiceOver, &VoiceOverController::StuntEnglish,
     &VoiceOverController::StuntPunjabi},
    {"win", &VoiceOverController::WinLevelVoiceOver, &VoiceOverController::WinEnglish,
     &VoiceOverController::WinPunjabi},
    {"respawn", &VoiceOverController::RespawnVoiceOver, &VoiceOverController::RespawnEnglish,
     &VoiceOverController::RespawnPunjabi},
    {"fail", &VoiceOverController::FailVoiceOver, &VoiceOverController::FailEnglish,
     &VoiceOverController::FailPunjabi},
    {"start", &VoiceOverController::StartLevelVoiceOver, &VoiceOverController::StartEnglish,
     &VoiceOverController::StartPunjabi},
    {"next", &VoiceOverController::NextLevelVoiceOver, &VoiceOverController::NextEnglish,
     &VoiceOverController::NextPunjabi},
};

/// A narrator on the scene's "VoiceOver-SFX" object with two lines per event and language, and
/// a music loop that the gameplay controller knows as its background music.
class VoiceOverTest : public tj::test::EngineTest {
  protected:
    // The narrator's object carries the name that spoken() filters by. All lists are filled before
    // the first frame runs, so the narrator starts with its clips in place.
    void SetUp() override {
        eng::GameObject& voice =
            eng::GameObject::create(std::string(SceneObjectNames::VoiceOverSfx));
        source = &voice.addComponent<eng::AudioSource>();
        source->setPlayOnAwake(false);
        narrator = &voice.addComponent<VoiceOverController>();
        for (const EventCase& e : kEvents) {
            narrator->*e.english = lines("en", e.name);
            narrator->*e.punjabi = lines("pa", e.name);
        }
        eng::GameObject& musicObject = eng::GameObject::create("Music");
        music = &musicObject.addComponent<eng::AudioSource>();
        music->setClip(line("music"));
        music->setLoop(true);
        music->setVolume(kMusicVolume);
        // The controller's object stays inactive: only its list of music is needed here.
        eng::GameObject& controllerObject = eng::GameObject::create("GameController");
        controllerObject.setActive(false);
        auto& controller = controllerObject.addComponent<KVX_GameController>();
        controller.SFX_Elements.BGMusicLoops = {&musicObject};
        // Set by hand, because the controller's object is never switched on in these tests.
        KVX_GameController::instance = &controller;
        run(kFrame);
    }
    void run(float seconds) {
        // Rounds to whole frames: 0.5 s is 30 frames. Truncating could lose a frame when the
        // division lands just below a whole number.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i)
            engine.runFrame(kFrame);
    }
    /// The clips the narrator started while calling, in order.
    std::vector<std::string> spoken(const std::function<void()>& calls) {
        std::size_t before = audio.played().size();
        calls();
        std::vector<std::string> names;
        for (std::size_t i = before; i < audio.played().size(); ++i)
            if (audio.played()[i].object == SceneObjectNames::VoiceOverSfx)
                names.push_back(audio.played()[i].clip);
        return names;
    }

    eng::Engine engine;
    // Declared after the engine because it refers to a system the engine owns, and members are
    // initialised in order.
    eng::AudioSystem& audio = engine.system<eng::AudioSystem>();
    eng::AudioSource* source = nullptr;
    eng::AudioSource* music = nullptr;
    VoiceOverController* narrator = nullptr;
};

struct LanguageCase {
    const char* label;
    // False leaves the preference unwritten, which checks the default and not a stored 0.
    bool stored;
    int language;
    const char* prefix;  // of every clip heard; empty: silence
};
// GoogleTest finds this function by its name and uses it to show the case by its label in failure
// messages.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.label; }

class VoiceLanguageTest : public VoiceOverTest,
                          public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(VoiceLanguageTest, EveryEventSpeaksOneLineOfTheChosenLanguageOrNone) {
    const LanguageCase& c = GetParam();
    // Written before any event is called, since the narrator goes by the preference when it
    // speaks.
    if (c.stored) eng::Preferences::setInt(PrefKeys::AudioSoundLanguage, c.language);
    for (const EventCase& e : kEvents) {
        std::vector<std::string> heard = spoken([&] { (narrator->*e.call)(); });
        if (std::string(c.prefix).empty()) {
            EXPECT_TRUE(heard.empty()) << e.name;
            continue;
        }
        ASSERT_EQ(heard.size(), 1u) << e.name;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the name begins with, say, "en_win_". The final number is left open because the draw is
        // random.
        EXPECT_EQ(heard[0].rfind(std::string(c.prefix) + "_" + e.name + "_", 0), 0u)
            << e.name << " spoke " << heard[0];
    }
    // Seven events stand in kEvents, and each spoken one adds a single one-shot on the narrator's
    // source. An unknown language adds none.
    EXPECT_EQ(source->oneShotCount(), std::string(c.prefix).empty() ? 0 : 7);
}

// 0 is English and 1 is Punjabi, while values on either side of them are silent. The labels become
// part of the test names, so they use only letters and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VoiceLanguageTest,
                         ::testing::Values(LanguageCase{"absent_is_english", false, 0, "en"},
                                           LanguageCase{"english", true, 0, "en"},
                                           LanguageCase{"punjabi", true, 1, "pa"},
                                           LanguageCase{"two_is_silent", true, 2, ""},
                                           LanguageCase{"negative_is_silent", true, -1, ""}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(VoiceOverTest, TheLineIsTheSeededGeneratorsDrawOverTheList) {
    constexpr int kDraws = 12;
    // The same seed is set twice, first for the test's own draws and then for the narrator's. The
    // two lists agree only if the narrator makes exactly one draw for each line, over the same
    // range.
    eng::Random::seed(2024);
    std::vector<std::string> expected;
    // The upper bound is exclusive, so range(0, 2) gives 0 or 1, the two lines in the list.
    for (int i = 0; i < kDraws; ++i)
        expected.push_back("en_checkpoint_" + std::to_string(eng::Random::range(0, 2)));
    eng::Random::seed(2024);
    std::vector<std::string> heard = spoken([&] {
        for (int i = 0; i < kDraws; ++i) narrator->CheckPointVoiceOver();
    });
    EXPECT_EQ(heard, expected);
    // Guards the comparison above: if all 12 draws were 0, a narrator stuck on the first line
    // would pass as well.
    EXPECT_NE(std::count(expected.begin(), expected.end(), "en_checkpoint_0"), kDraws)
        << "both lines come up";
}

TEST_F(VoiceOverTest, SwitchingTheLanguageSwitchesTheList) {
    // The narrator stays the same object throughout, so the change shows that the language is read
    // at each event and not kept from the start.
    eng::Preferences::setInt(PrefKeys::AudioSoundLanguage, 1);
    std::vector<std::string> punjabi = spoken([&] { narrator->WinLevelVoiceOver(); });
    eng::Preferences::setInt(PrefKeys::AudioSoundLanguage, 0);
    std::vector<std::string> english = spoken([&] { narrator->WinLevelVoiceOver(); });
    ASSERT_EQ(punjabi.size(), 1u);
    ASSERT_EQ(english.size(), 1u);
    EXPECT_EQ(punjabi[0].rfind("pa_win_", 0), 0u);
    EXPECT_EQ(english[0].rfind("en_win_", 0), 0u);
}

TEST_F(VoiceOverTest, TwoEventsWithinASecondSoundTogether) {
    narrator->CheckPointVoiceOver();
    // Half of the first line's second has passed, so it is still sounding when the next event
    // comes.
    run(0.5f);
    narrator->StuntLevelVoiceOver();
    EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(VoiceOverTest, TheMusicGoesDownWhileALinePlaysAndComesBackAfter) {
    music->play();
    // From here the first line runs from 0 to 1 s and the second from 0.5 to 1.5 s. The end of the
    // first must not bring the music back, because the second covers it. By the last checks, at
    // 2.1 s, both are over.
    narrator->RespawnVoiceOver();
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume * VoiceOverController::kMusicDuckScale);
    run(0.5f);
    narrator->CheckPointVoiceOver();  // a second line does not push it further down
    // The duck is taken from the original volume. Applied to the lowered volume, it would multiply
    // by the scale twice.
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume * VoiceOverController::kMusicDuckScale);
    run(kLineSeconds);
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume * VoiceOverController::kMusicDuckScale)
        << "the second line still plays";
    run(0.6f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(VoiceOverTest, TheMusicComesBackWhenTheNarratorGoes) {
    narrator->FailVoiceOver();
    eng::GameObject::destroy(&narrator->gameObject());
    // One frame is far shorter than the line of one second, so the volume is back because the
    // narrator went and not because the line ended.
    run(kFrame);
    EXPECT_FLOAT_EQ(music->volume(), kMusicVolume);
}

TEST_F(VoiceOverTest, AMissingClipIsLoggedOnceAndTheRideGoesOn) {
    // Two kinds of gap: a list whose entries hold no clip, and a list with no entries at all. Each
    // has its own warning.
    narrator->StuntEnglish = {eng::AssetRef<eng::AudioClip>{}, {}};
    narrator->WinEnglish.clear();
    eng::LogCapture log;
    std::vector<std::string> heard = spoken([&] {
        // Three rounds make six calls but only two warnings, so a missing clip does not fill the
        // log during a ride.
        for (int i = 0; i < 3; ++i) {
            narrator->StuntLevelVoiceOver();
            narrator->WinLevelVoiceOver();
        }
    });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 2) << "once for each list";
    EXPECT_TRUE(log.contains("stunt voice-over misses a clip", eng::LogLevel::Warning));
    EXPECT_TRUE(log.contains("win voice-over has no clips", eng::LogLevel::Warning));
    // No line started, so the music must not be lowered: there would be no end of a line to raise
    // it again.
    EXPECT_FALSE(narrator->musicDucked());
    EXPECT_EQ(spoken([&] { narrator->CheckPointVoiceOver(); }).size(), 1u);
}

TEST_F(VoiceOverTest, ASecondNarratorRemovesItselfAndTheFirstKeepsSpeaking) {
    eng::GameObject& second = eng::GameObject::create("SecondNarrator");
    second.addComponent<VoiceOverController>();
    // The newcomer is gone after one frame, while the shared instance and the link still point to
    // the first narrator.
    run(kFrame);
    EXPECT_EQ(VoiceOverController::instance.get(), narrator);
    EXPECT_EQ(VoiceOverLink::current(), narrator);
    EXPECT_EQ(eng::GameObject::find("SecondNarrator"), nullptr);
}

/// Every clip the game's narrator prefab names, and the main menu's goodbye in each language,
/// is there and holds speech.
class VoiceContentTest : public tj::test::EngineTest {
  protected:
    void SetUp() override {
        // The clips are read from the game's real content folder, unlike the made-up lines of the
        // tests above.
        eng::Paths::setContentRoot(std::string(TIDEJUMP_SOURCE_DIR) + "/content");
    }
    // A clip passes if it exists, lasts more than 0.3 s and has at least one sample beyond 3000
    // either way, about 9 percent of the 16-bit range. The last check catches files that load with
    // the right length but hold silence.
    static void expectSpeech(const eng::AudioClip* clip, const std::string& what) {
        ASSERT_TRUE(clip) << what;
        EXPECT_GT(clip->length(), 0.3f) << what;
        auto loud = std::find_if(clip->data().begin(), clip->data().end(),
                                 [](std::int16_t s) { return std::abs(s) > 3000; });
        EXPECT_NE(loud, clip->data().end()) << what << " is silent";
    }
    eng::Engine engine;
};

TEST_F(VoiceContentTest, TheNarratorPrefabNamesAtLeastTwoSpokenLinesPerEventAndLanguage) {
    // Placed the way the gameplay scene places it: one line.
    const std::string scene = R"({"objects": [{"prefab": "prefabs/voice_over.json"}]})";
    std::string error;
    ASSERT_TRUE(eng::SceneLoader::addToScene(engine.activeScene(), scene, "narrator", error))
        << error;
    eng::GameObject* root = eng::GameObject::find(SceneObjectNames::VoiceOverSfx);
    ASSERT_TRUE(root);
    auto* narrator = root->getComponent<VoiceOverController>();
    // The prefab must bring its own audio source on the same object as the narrator.
    ASSERT_TRUE(narrator && root->getComponent<eng::AudioSource>());
    for (const EventCase& e : kEvents)
        for (const ClipList* clips : {&(narrator->*e.english), &(narrator->*e.punjabi)}) {
            // With fewer than two lines, an event would always sound the same.
            EXPECT_GE(clips->size(), 2u) << e.name;
            for (const auto& clip : *clips) expectSpeech(clip.get(), clip.path());
        }
}

TEST_F(VoiceContentTest, TheGoodbyeOfTheMainMenuIsThereInBothLanguages) {
    for (const char* language : {"english", "punjabi"}) {
        std::string path = std::string("sounds/voice/") + language + "/exit_1.ogg";
        // Loaded by path, as these clips are not in any of the narrator's lists checked above.
        auto clip = eng::AssetRef<eng::AudioClip>::fromPath(path);
        expectSpeech(clip.get(), path);
    }
}

}  // namespace

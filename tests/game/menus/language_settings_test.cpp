// The text-language dropdown, the stored text language and the voice-language dropdown.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/kits/localization.h"
#include "engine/kits/system_language.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/ui/dropdown.h"
#include "game/menus/language_sound_setting.h"
#include "game/menus/localization_dropdown.h"
#include "game/menus/localization_prefs.h"
#include "game/state/game_keys.h"
#include "tests/support/engine_test.h"
#include "tests/support/scoped_env.h"

namespace {

using eng::Localization;
using eng::Preferences;

constexpr float kFrame = 1.0f / 60;
// Languages are handled as the integer value of their SystemLanguage entry, which is also the
// number kept under PrefKeys::GameLanguage.
constexpr int kEnglish = static_cast<int>(eng::SystemLanguage::English);
constexpr int kGerman = static_cast<int>(eng::SystemLanguage::German);
constexpr int kPunjabi = static_cast<int>(eng::SystemLanguage::Punjabi);
constexpr int kItalian = static_cast<int>(eng::SystemLanguage::Italian);
constexpr int kNone = eng::SystemLanguages::kNone;

// Builds the language components by hand in a bare engine, without a menu scene. LocalizationPrefs
// applies the stored language, LocalizationDropdown then shows the current one and passes a pick
// on to Localization, and the pick ends up in Preferences. Tests call prefs() before
// textDropdown() so that the dropdown starts from the stored language.
class LanguageSettingsTest : public tj::test::EngineTest {
  protected:
    // Each call creates another object, and earlier ones stay. No frame is run here: tests read
    // the current language straight after the call, so the stored code has to be applied as the
    // component is added.
    LocalizationPrefs& prefs() {
        return eng::GameObject::create("LanguagePrefs").addComponent<LocalizationPrefs>();
    }
    // The Dropdown is added first, so it is there for LocalizationDropdown to work on. The frame
    // then lets the options be filled and the current language be selected before a test looks.
    eng::Dropdown& textDropdown() {
        eng::GameObject& object = eng::GameObject::create("TextLanguage");
        auto& dropdown = object.addComponent<eng::Dropdown>();
        object.addComponent<LocalizationDropdown>();
        engine.runFrame(kFrame);
        return dropdown;
    }
    // Turns a language code into its place in the dropdown. A language that is not in the list
    // gives the list's size, which is no valid option, so pass listed languages only.
    static int positionOf(int language) {
        const auto& all = Localization::availableLanguages();
        return static_cast<int>(std::find(all.begin(), all.end(), language) - all.begin());
    }
    // What a new run sees: the preferences file read again, the language package afresh.
    static void restart() {
        // The flush must come first: it brings the values set so far into the file, and resetting
        // before it would lose them. The engine and its objects are left alone, so components made
        // earlier still exist after a restart.
        Preferences::flush();
        Preferences::reset();
        Localization::reset();
    }

    // Declared before the engine, so the locale is fixed before the engine is built and restored
    // only after it is gone. The tests that expect English at start-up depend on it, whatever the
    // machine's own locale is.
    tj::test::ScopedEnv locale{"LC_ALL", "C"};
    eng::Engine engine;
};

TEST_F(LanguageSettingsTest, TheStoredLanguageIsReadAsACode) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    // A missing key and negative numbers both read as kNone, while 0 is a proper language code and
    // must come back as 0.
    for (Case c : {Case{std::nullopt, kNone}, Case{-1, kNone}, Case{-7, kNone}, Case{0, 0},
                   Case{kPunjabi, kPunjabi}}) {
        Preferences::deleteAll();
        // Tests whether the case has a value, not whether the value is non-zero, so the 0 case is
        // really stored. The 999 below is just the label of the case without one.
        if (c.stored) Preferences::setInt(PrefKeys::GameLanguage, *c.stored);
        EXPECT_EQ(prefs().GetSavedLanguage(), c.expected) << c.stored.value_or(999);
    }
}

TEST_F(LanguageSettingsTest, FirstLaunchKeepsTheStartUpLanguageAndThePickLastsARestart) {
    prefs();
    eng::Dropdown& dropdown = textDropdown();
    EXPECT_EQ(Localization::currentLanguage(), kEnglish);
    // Showing the dropdown must not count as a pick, or the first launch would fix the start-up
    // language for good.
    EXPECT_FALSE(Preferences::hasKey(PrefKeys::GameLanguage));
    ASSERT_EQ(dropdown.options().size(), Localization::availableLanguages().size());
    EXPECT_EQ(dropdown.options()[positionOf(kPunjabi)], "ਪੰਜਾਬੀ");
    EXPECT_EQ(dropdown.value(), positionOf(kEnglish));

    dropdown.setValue(positionOf(kPunjabi));
    EXPECT_EQ(Localization::currentLanguage(), kPunjabi);
    // The language code is stored, not the position in the dropdown, so a stored choice keeps its
    // meaning if the list is reordered.
    EXPECT_EQ(Preferences::getInt(PrefKeys::GameLanguage), kPunjabi);

    restart();
    prefs();
    EXPECT_EQ(Localization::currentLanguage(), kPunjabi);
    EXPECT_EQ(textDropdown().value(), positionOf(kPunjabi));
}

TEST_F(LanguageSettingsTest, PickingTheCurrentLanguageStoresNothing) {
    Localization::setCurrentLanguage(kGerman);
    prefs();
    int changes = 0;
    // Subscribed after German was set and before the dropdown exists, so the count covers just
    // what building the dropdown causes.
    Localization::subscribe([&](int) { ++changes; });
    eng::Dropdown& dropdown = textDropdown();  // selects German: already current
    EXPECT_EQ(dropdown.value(), positionOf(kGerman));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(Preferences::hasKey(PrefKeys::GameLanguage));
}

TEST_F(LanguageSettingsTest, ACurrentLanguageMissingFromTheListSwitchesToTheFirst) {
    Preferences::setInt(PrefKeys::GameLanguage, kItalian);  // a language the game has no text of
    prefs();
    EXPECT_EQ(Localization::currentLanguage(), kItalian);
    eng::Dropdown& dropdown = textDropdown();
    // Italian has no entry to select, so the dropdown falls to entry 0. That differs from the
    // current language and acts like a pick: the first language becomes current and overwrites the
    // stored Italian.
    EXPECT_EQ(dropdown.value(), 0);
    EXPECT_EQ(Localization::currentLanguage(), Localization::availableLanguages().front());
    EXPECT_EQ(Preferences::getInt(PrefKeys::GameLanguage), Localization::availableLanguages()[0]);
}

TEST_F(LanguageSettingsTest, AStoredCodeThatIsNoLanguageLeavesTheStartUpLanguage) {
    Preferences::setInt(PrefKeys::GameLanguage, 4000);
    // Only the difference counts, since warnings may have been logged before this point.
    const int before = eng::Log::count(eng::LogLevel::Warning);
    prefs();
    EXPECT_EQ(Localization::currentLanguage(), kEnglish);
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning) - before, 1);
}

TEST_F(LanguageSettingsTest, ADamagedPreferencesFileGivesOneLogLineAndAWorkingMenu) {
    // Leaves the next access to Preferences to read the file. It has to come before the write
    // below, because its flush could otherwise replace the damaged text.
    restart();
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // prefs() reads it.
    std::ofstream(Preferences::filePath()) << "{\"GameLanguage\": 22, oops";
    const int before = eng::Log::count(eng::LogLevel::Warning);
    prefs();
    eng::Dropdown& dropdown = textDropdown();
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning) - before, 1);
    EXPECT_EQ(Localization::currentLanguage(), kEnglish);
    dropdown.setValue(positionOf(kGerman));
    EXPECT_EQ(Localization::currentLanguage(), kGerman);
    // Reading the pick back after a restart shows that the damaged file was replaced by a readable
    // one.
    restart();
    EXPECT_EQ(Preferences::getInt(PrefKeys::GameLanguage), kGerman);
}

// Adds the voice choice, which keeps its own key and stores the position in the dropdown, 0 or 1,
// instead of a language code.
class VoiceSettingTest : public LanguageSettingsTest {
  protected:
    // The clip is made in memory from 500 zero samples. Its name is what played() reports, so
    // tests can tell the voices apart by it.
    static eng::AssetRef<eng::AudioClip> sample(const std::string& name) {
        return {"sounds/" + name + ".ogg",
                eng::AudioClip::fromSamples(name, 1, 1000, std::vector<std::int16_t>(500))};
    }
    // The audio source is in place under its scene name before a test calls setting(). With play
    // on awake off, the list of played clips stays empty until a voice is picked.
    VoiceSettingTest() {
        eng::GameObject& voice =
            eng::GameObject::create(std::string(SceneObjectNames::VoiceOverSfx));
        voice.addComponent<eng::AudioSource>().setPlayOnAwake(false);
    }
    // The options and the samples run in parallel: option 1 plays IntroAudios[1]. Options, samples
    // and listener are all set before the frame runs, so the component starts with everything in
    // place and can restore a stored 1.
    LanguageSoundSetting& setting() {
        eng::GameObject& object = eng::GameObject::create("VoiceLanguage");
        auto& dropdown = object.addComponent<eng::Dropdown>();
        dropdown.addOptions({"English", "ਪੰਜਾਬੀ"});
        auto& sound = object.addComponent<LanguageSoundSetting>();
        sound.IntroAudios = {sample("en_sample"), sample("pa_sample")};
        dropdown.onValueChanged.addListener([&sound](int) { sound.ChangeVoice(); });
        engine.runFrame(kFrame);
        return sound;
    }
    std::vector<std::string> played() {
        std::vector<std::string> clips;
        for (const auto& p : engine.system<eng::AudioSystem>().played()) clips.push_back(p.clip);
        return clips;
    }
};

TEST_F(VoiceSettingTest, FirstLaunchStoresTheFirstVoiceAndPlaysNothing) {
    LanguageSoundSetting& sound = setting();
    EXPECT_TRUE(Preferences::hasKey(PrefKeys::AudioSoundLanguage));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Preferences::getInt(PrefKeys::AudioSoundLanguage, -1), 0);
    EXPECT_EQ(sound.d->value(), 0);
    EXPECT_TRUE(played().empty());
}

TEST_F(VoiceSettingTest, APickPlaysTheNewVoiceAndLastsARestart) {
    LanguageSoundSetting& sound = setting();
    sound.d->setValue(1);
    EXPECT_EQ(played(), std::vector<std::string>{"pa_sample"});
    EXPECT_EQ(Preferences::getInt(PrefKeys::AudioSoundLanguage), 1);

    restart();
    EXPECT_EQ(setting().d->value(), 1);
    // The engine lives on through restart(), so its list still holds the earlier pick; a second
    // entry would mean that restoring the choice had played a sample.
    EXPECT_EQ(played().size(), 1u);  // showing the stored choice plays nothing
}

TEST_F(VoiceSettingTest, AChoiceWithoutASampleIsStoredAndReported) {
    LanguageSoundSetting& sound = setting();
    // Leaves one sample for two options, so picking option 1 finds no clip. The choice is stored
    // all the same, with one warning.
    sound.IntroAudios.pop_back();
    const int before = eng::Log::count(eng::LogLevel::Warning);
    sound.d->setValue(1);
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning) - before, 1);
    EXPECT_EQ(Preferences::getInt(PrefKeys::AudioSoundLanguage), 1);
}

}  // namespace

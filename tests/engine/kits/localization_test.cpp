/*
 * Runs the translation lookup against a small content folder written for each test. The fixture
 * writes a language list and three files, then points Paths at the folder; Localization reads them
 * when a test asks for languages or texts. The tests follow a key from the current language to
 * English and finally to the key itself, and count log warnings to show that a problem is reported
 * once. Two further groups check the parser and the reading of the locale on their own.
 */
#include "engine/kits/localization.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/kits/system_language.h"
#include "engine/kits/translation_table.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"
#include "tests/support/scoped_env.h"

namespace {

using eng::Localization;
using eng::Log;
using eng::LogLevel;
using eng::SystemLanguage;

constexpr int kEnglish = static_cast<int>(SystemLanguage::English);
constexpr int kFrench = static_cast<int>(SystemLanguage::French);
constexpr int kPunjabi = static_cast<int>(SystemLanguage::Punjabi);

// A content folder of its own with a few translation files.
class LocalizationTest : public tj::test::EngineTest {
  protected:
    LocalizationTest() {
        std::filesystem::create_directories(content / "lang");
        write("languages.txt", "en\nfr\npa\n");
        write("en.txt", "language.name = English\nmenu.play = PLAY\nmenu.quit = QUIT\n");
        // French has no menu.quit on purpose: the fallback test needs one key that exists only in
        // English and Punjabi.
        write("fr.txt", "language.name = Français\nmenu.play = JOUER\n");
        write("pa.txt", "language.name = ਪੰਜਾਬੀ\nmenu.play = ਖੇਡੋ\nmenu.quit = ਬੰਦ ਕਰੋ\n");
        eng::Paths::setContentRoot(content.path());
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(content / "lang" / name, std::ios::binary) << text;
    }

    eng::TempDirectory content{"tidejump-lang"};
    // Fixes the locale so that the starting language does not depend on the machine that runs the
    // tests.
    tj::test::ScopedEnv noLocale{"LC_ALL", "C"};
};

TEST_F(LocalizationTest, ListsTheLanguagesInTheOrderOfTheList) {
    EXPECT_EQ(Localization::availableLanguages(), (std::vector<int>{kEnglish, kFrench, kPunjabi}));
    EXPECT_EQ(Localization::currentLanguage(), kEnglish);  // "C" names no language: the first
}

TEST_F(LocalizationTest, StartsInTheLocaleLanguageWhenItIsAvailable) {
    // This inner value replaces the fixture's "C" until the test ends. It is set before the first
    // lookup, since that is when the starting language is wanted.
    tj::test::ScopedEnv locale{"LC_ALL", "pa_IN.UTF-8"};
    EXPECT_EQ(Localization::currentLanguage(), kPunjabi);
    EXPECT_EQ(Localization::text("menu.play"), "ਖੇਡੋ");
}

TEST_F(LocalizationTest, RaisesTheChangeEventOnlyOnARealChange) {
    std::vector<int> raised;
    int id = Localization::subscribe([&](int language) { raised.push_back(language); });
    struct Step {
        int language;
        bool changes;
    };
    // The steps run in order and build on each other: English is already current, so it changes
    // nothing, and French changes something only the first time. The two values that name no
    // language are refused and leave French in place, so only French and Punjabi are raised.
    for (Step step :
         {Step{kEnglish, false}, Step{kFrench, true}, Step{kFrench, false},
          Step{eng::SystemLanguages::kNone, false}, Step{-1, false}, Step{kPunjabi, true}}) {
        EXPECT_EQ(Localization::setCurrentLanguage(step.language), step.changes) << step.language;
    }
    EXPECT_EQ(raised, (std::vector<int>{kFrench, kPunjabi}));
    EXPECT_EQ(Localization::currentLanguage(), kPunjabi);

    Localization::unsubscribe(id);
    // This is a real change, so the count staying at 2 can only come from the listener being gone.
    Localization::setCurrentLanguage(kEnglish);
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(LocalizationTest, AMissingKeyFallsBackToEnglishWithOneLogLinePerKey) {
    Localization::setCurrentLanguage(kFrench);
    int before = Log::count(LogLevel::Warning);
    EXPECT_EQ(Localization::text("menu.play"), "JOUER");
    EXPECT_EQ(Localization::text("menu.quit"), "QUIT");
    EXPECT_EQ(Localization::text("menu.quit"), "QUIT");
    // Three lookups give one warning: JOUER is found directly, and the second fall back for
    // menu.quit is silent.
    EXPECT_EQ(Log::count(LogLevel::Warning) - before, 1);
    EXPECT_EQ(Localization::find("no.such.key"), std::nullopt);
    // With no text in French or English the key itself is shown. The find() before it and this
    // call add one warning between them, which makes 2 in all.
    EXPECT_EQ(Localization::text("no.such.key"), "no.such.key");
    EXPECT_EQ(Log::count(LogLevel::Warning) - before, 2);
}

TEST_F(LocalizationTest, AMissingOrDamagedFileGivesOneLogLineAndEnglish) {
    // Each case spoils the whole French file, including its good lines: "no equals sign" has a
    // valid menu.play, yet PLAY is expected. In the last case the byte C3 opens a two-byte UTF-8
    // character, but a line break follows it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"missing", ""},
        {"no equals sign", "menu.play = JOUER\nJOUER\n"},
        {"no key", " = JOUER\n"},
        {"repeated key", "menu.play = JOUER\nmenu.play = JOUE\n"},
        {"not UTF-8", "menu.play = JOU\xC3\n"},
    };
    for (const auto& [what, text] : cases) {
        // Forgets what the previous case loaded and reported; otherwise the new file would not be
        // read and its warning would not be counted.
        Localization::reset();
        std::filesystem::remove(content / "lang" / "fr.txt");
        if (what != "missing") write("fr.txt", text);
        Localization::setCurrentLanguage(kFrench);
        // Counting starts after the switch of language, so the single warning has to come from the
        // lookups below.
        int before = Log::count(LogLevel::Warning);
        EXPECT_EQ(Localization::text("menu.play"), "PLAY") << what;
        EXPECT_EQ(Localization::text("menu.quit"), "QUIT") << what;
        // The file's own line; its keys are not each reported again as missing.
        EXPECT_EQ(Log::count(LogLevel::Warning) - before, 1) << what;
    }
}

TEST_F(LocalizationTest, AMissingLanguageListLeavesEnglishAlone) {
    std::filesystem::remove(content / "lang" / "languages.txt");
    int before = Log::count(LogLevel::Warning);
    EXPECT_EQ(Localization::availableLanguages(), std::vector<int>{kEnglish});
    // Asking again gives the same answer without a second warning.
    EXPECT_EQ(Localization::availableLanguages(), std::vector<int>{kEnglish});
    EXPECT_EQ(Log::count(LogLevel::Warning) - before, 1);
}

TEST(TranslationTable, ReadsKeysTextsCommentsAndLineBreaks) {
    std::string reason;
    // The text starts with a UTF-8 byte order mark and mixes both kinds of line ending. Spaces
    // around the key and the text are dropped but those inside stay, the two characters \\n become
    // a line break, and an empty text still counts as an entry, which makes 3.
    auto table = eng::TranslationTable::parse(
        "\xEF\xBB\xBF# a comment\n\n  a.b_1 =  two words \r\nmessage = one\\ntwo\nempty =\n",
        reason);
    ASSERT_TRUE(table) << reason;
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(*table->find("a.b_1"), "two words");
    EXPECT_EQ(*table->find("message"), "one\ntwo");
    EXPECT_EQ(*table->find("empty"), "");
    // A comment line leaves no entry behind.
    EXPECT_EQ(table->find("a comment"), nullptr);
}

TEST(SystemLanguages, ReadsTheLanguageOfTheLocale) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"pa_IN.UTF-8", kPunjabi},
        {"fr", kFrench},
        {"en_GB.UTF-8@euro", kEnglish},
        {"C", eng::SystemLanguages::kNone},
        {"POSIX", eng::SystemLanguages::kNone},
        {"xx_YY", eng::SystemLanguages::kNone},
    };
    // Takes the other two locale variables out of play, so that LC_ALL alone decides each case.
    tj::test::ScopedEnv messages{"LC_MESSAGES", nullptr};
    tj::test::ScopedEnv lang{"LANG", nullptr};
    for (const auto& [locale, language] : cases) {
        tj::test::ScopedEnv all{"LC_ALL", locale};
        EXPECT_EQ(eng::SystemLanguages::userLanguage(), language) << locale;
    }
    EXPECT_EQ(eng::SystemLanguages::kNone, 43);
}

}  // namespace

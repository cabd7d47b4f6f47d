/*
 * Checks that a LocalizedText component writes the translation of its key into the Text beside it
 * and rewrites it at each change of language. The label() helper builds such an object, and the
 * tests then change the language through Localization and read the Text. The last test needs no
 * labels: it compares the shipped translation files with the English one, key by key.
 */
#include "engine/kits/localized_text.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/kits/localization.h"
#include "engine/kits/system_language.h"
#include "engine/kits/translation_table.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/ui/text.h"
#include "tests/support/engine_test.h"
#include "tests/support/scoped_env.h"

namespace {

using eng::Localization;

constexpr int kEnglish = static_cast<int>(eng::SystemLanguage::English);
constexpr int kPunjabi = static_cast<int>(eng::SystemLanguage::Punjabi);
constexpr int kSpanish = static_cast<int>(eng::SystemLanguage::Spanish);

// Labels of the game's own translation files.
class LocalizedTextTest : public tj::test::EngineTest {
  protected:
    eng::Text& label(const std::string& key, const std::string& authored) {
        eng::GameObject& object = eng::GameObject::create("Label");
        // The object stays inactive while it is put together, so the component first becomes
        // active with its key and the authored text already in place.
        object.setActive(false);
        auto& text = object.addComponent<eng::Text>();
        text.text = authored;
        object.addComponent<eng::LocalizedText>().key = key;
        object.setActive(true);
        return text;
    }

    tj::test::ScopedEnv locale{"LC_ALL", "C"};
    eng::Engine engine;
};

TEST_F(LocalizedTextTest, FollowsEveryLanguageChange) {
    eng::Text& retry = label("gameplay.retry", "authored");
    EXPECT_EQ(retry.text, "RETRY");
    Localization::setCurrentLanguage(kPunjabi);
    EXPECT_EQ(retry.text, "ਦੁਬਾਰਾ");
    Localization::setCurrentLanguage(kSpanish);
    EXPECT_EQ(retry.text, "REINTENTAR");
    Localization::setCurrentLanguage(kEnglish);
    EXPECT_EQ(retry.text, "RETRY");
}

TEST_F(LocalizedTextTest, KeepsTheAuthoredTextForAnUnknownKey) {
    eng::Text& text = label("no.such.key", "Speed");
    Localization::setCurrentLanguage(kPunjabi);
    // The authored text has to survive both the activation and the later change of language; the
    // key itself must not appear in its place.
    EXPECT_EQ(text.text, "Speed");
}

TEST_F(LocalizedTextTest, ADestroyedLabelNoLongerListens) {
    eng::Text& text = label("gameplay.retry", "");
    eng::GameObject::destroy(&text.gameObject());
    // Runs a frame so that the destruction is complete before the language changes. The reference
    // to the text must not be used from here on.
    engine.runFrame(1.0f / 60);
    EXPECT_TRUE(Localization::setCurrentLanguage(kPunjabi));  // would reach freed memory
}

// Every text language has every key English has, so no player meets an English fallback.
TEST_F(LocalizedTextTest, EveryLanguageHasEveryEnglishKey) {
    std::string reason;
    auto english =
        eng::TranslationTable::parse(eng::Resources::readText("lang/en.txt").value_or(""), reason);
    ASSERT_TRUE(english) << reason;
    // Guards the loop below: with a list cut down to English it would pass without comparing
    // anything.
    ASSERT_GE(Localization::availableLanguages().size(), 4u);
    const int before = eng::Log::count(eng::LogLevel::Warning);
    for (int language : Localization::availableLanguages()) {
        for (const std::string& key : english->keys())
            EXPECT_TRUE(Localization::find(key, language)) << key;
    }
    // Falling back to English or meeting a damaged file logs a warning, so an unchanged count
    // shows that the texts came from each language's own file.
    EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning), before);
}

}  // namespace

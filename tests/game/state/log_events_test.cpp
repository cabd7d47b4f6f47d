/*
 * Pins down the exact strings that leave the game: the log line of an event, the names and values
 * of analytics events, and the names by which scenes are loaded.
 */
#include "game/state/log_events.h"

#include <gtest/gtest.h>

#include "engine/platform/analytics.h"
#include "engine/platform/log.h"
#include "game/state/game_keys.h"
#include "game/state/scenes.h"
#include "tests/support/engine_test.h"

namespace {

using LogEventsTest = tj::test::EngineTest;
using AnalyticsEventsTest = tj::test::EngineTest;

TEST_F(LogEventsTest, WritesOneInformationLineWithTheSeparators) {
    eng::LogCapture log;
    LogEvents::Instance().Event("a", "b", "c");

    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, eng::LogLevel::Info);
    // Five equals signs stand between the first two parts and six before the last.
    EXPECT_EQ(log.entries()[0].text, "a=====b======c");
}

TEST_F(AnalyticsEventsTest, CarryTheirKeyWithTheTrailingBlankAndTheirValue) {
    sendAnalyticsEvent(AnalyticsEvents::MainMenu);
    sendAnalyticsEvent(AnalyticsEvents::GamePlayFailed, "13");

    const auto& sent = eng::Analytics::recorded();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "Main_Menu");
    // The blank at the end belongs to the key, and the value is the one sent when the caller gives
    // none.
    EXPECT_EQ(sent[0].values,
              (std::map<std::string, std::string>{{"MainMenu_Start_Called ", "MainMenui"}}));
    EXPECT_EQ(sent[1].name, "GamePlay_Failed");
    EXPECT_EQ(sent[1].values, (std::map<std::string, std::string>{{"GamePlay_Failed ", "13"}}));
}

TEST(Scenes, AreLoadedByTheirValueNames) {
    EXPECT_EQ(static_cast<int>(Scenes::SplashScreen), 0);
    EXPECT_EQ(static_cast<int>(Scenes::PlayerSelection), 3);
    EXPECT_EQ(sceneName(Scenes::GamePlay), "GamePlay");
    EXPECT_EQ(sceneName(Scenes::LevelSelection), "LevelSelection");
    // 7 matches no scene, and the result is an empty name rather than a failure.
    EXPECT_EQ(sceneName(static_cast<Scenes>(7)), "");
}

}  // namespace

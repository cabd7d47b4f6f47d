#include <gtest/gtest.h>

#include <string>

#include "tests/app/gameplay_run.h"

namespace {

using tj::test::GameplayRuns;

// The game offline, as the device settings have it: the first-launch dialog, then the splash
// with the advertising-consent panel, then the main menu.
TEST(ConsentFlowTest, FromANewDataFolderTheDialogThenTheSplashAndItsPanelLeadToTheMainMenu) {
    struct Step {
        double seconds;
        const char* script;
        const char* scene;
    };
    const Step steps[] = {
        {1, "", "Consent"},
        {1, "0.5 Click /Canvas/Consent/Dialog/Card/No\n", "SplashScreen"},
        {1, "", "Consent"},  // declined: the dialog comes back
        {2, "0.5 Click /Canvas/Consent/Dialog/Card/Yes\n", "SplashScreen"},
        {5, "", "SplashScreen"},  // accepted: skipped, and offline the panel waits
        {3, "1 Click /ConsentPanel/Panel/Card/Yes\n", "MainMenu"},
    };
    GameplayRuns runs;
    for (const Step& step : steps) {
        const auto r = runs.headless("", step.seconds, step.script);
        ASSERT_FALSE(r.is_null()) << step.script << runs.output;
        EXPECT_EQ(r["activeScene"], step.scene) << step.script;
        EXPECT_EQ(r["errors"], 0) << runs.output;
        EXPECT_EQ(r["warnings"], 0) << runs.output;
    }
    EXPECT_NE(runs.log().find("HouseAdsCallback OnInitializationFinished"), std::string::npos);
}

}  // namespace

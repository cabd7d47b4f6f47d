// The language panel in a real window (under Xvfb; skipped without a display): the player picks
// Punjabi text and the Punjabi voice with the mouse, and the next run starts with both.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/platform/temp_directory.h"
#include "tests/app/child_process.h"
#include "tests/app/x_client.h"
#include "tests/support/scoped_env.h"

namespace {

using tj::test::ChildProcess;
using tj::test::XClient;

class LanguageWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display; run under xvfb-run";
    }
    ChildProcess start(const std::string& seconds) {
        return ChildProcess({TIDEJUMP_BINARY, "--scene", "scenes/language_preview.json",
                             "--seconds", seconds, "--data-dir", data.path().string()},
                            data / "output.txt");
    }
    nlohmann::json preferences() const {
        std::ifstream file(data / "preferences.json");
        return nlohmann::json::parse(file, nullptr, false);
    }

    eng::TempDirectory data{"tidejump-language-window"};
    tj::test::ScopedEnv locale{"LC_ALL", "C"};
};

TEST_F(LanguageWindowTest, ThePickedTextAndVoiceLanguagesLastTheNextRun) {
    const std::string display = std::getenv("DISPLAY");
    XClient x(display);
    ASSERT_TRUE(x) << "cannot open " << display;
    {
        ChildProcess game = start("7");
        ASSERT_TRUE(game.started());
        const XClient::WindowId window = x.windowOf(game.pid(), 20);
        ASSERT_NE(window, 0u) << game.output();
        const double scale = x.size(window).first / 1280.0;
        auto click = [&](int px, int py) {
            x.click(window, static_cast<int>(px * scale), static_cast<int>(py * scale));
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        };
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // The text dropdown, then its fifth option (English, Spanish, French, German, Punjabi),
        // each a row as high as the dropdown below it.
        click(726, 350);
        click(726, 374 + 4 * 48 + 24);
        // The voice dropdown, then its second option.
        click(726, 416);
        click(726, 440 + 48 + 24);
        ASSERT_EQ(game.wait(30), 0) << game.output();
        EXPECT_NE(game.output().find("Language: Punjabi"), std::string::npos) << game.output();
    }
    const nlohmann::json stored = preferences();
    EXPECT_EQ(stored.value("GameLanguage", -1), 22) << stored;
    EXPECT_EQ(stored.value("AudioSoundLanguage", -1), 1) << stored;

    ChildProcess again = start("1");
    ASSERT_EQ(again.wait(30), 0) << again.output();
    // The dropdown shows the restored language: its start-up line names it.
    EXPECT_NE(again.output().find("Language: Punjabi"), std::string::npos) << again.output();
}

}  // namespace

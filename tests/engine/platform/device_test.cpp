/*
 * Checks the static Device state and the handlers it reports to: which addresses are handed on,
 * what decides whether the game is online, and how vibration, screen sleep and quit calls are
 * recorded. Tests install a handler or an override, call Device, then compare what arrived with
 * what a LogCapture saw. For the online state an override beats the environment variable, which in
 * turn beats the settings file.
 */
#include "engine/platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

using DeviceTest = tj::test::EngineTest;

TEST_F(DeviceTest, OpensOnlyPlainWebAddresses) {
    std::vector<std::string> opened;
    Device::setOpenUrlHandler([&](const std::string& url) { opened.push_back(url); });
    const char* accepted[] = {"http://example.com", "https://example.com/a?b=c&d='e'#f",
                              "HTTPS://EXAMPLE.COM", "hTtP://x"};
    const char* refused[] = {"javascript:alert(1)",
                             "file:///etc/passwd",
                             "http://a b",
                             "ftp://x",
                             "http://",
                             "https:///path",
                             "http://a\nb",
                             "http://a\tb",
                             "http://a\x7f",
                             " http://a",
                             "httpx://a",
                             ""};
    for (const char* url : accepted) EXPECT_TRUE(Device::openURL(url)) << url;
    for (const char* url : refused) {
        // A new capture for each address, so the count of one warning belongs to this address
        // alone.
        LogCapture log;
        EXPECT_FALSE(Device::openURL(url)) << url;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << url;
    }
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
}

TEST_F(DeviceTest, RefusedAddressCannotForgeLogLines) {
    LogCapture log;
    // The address is refused and quoted in the warning, so its line break must not reach the log,
    // where the rest would look like an entry of its own.
    Device::openURL("ftp://x\n[error] forged");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text.find('\n'), std::string::npos);
}

TEST_F(DeviceTest, OnlineFollowsOverrideThenEnvironment) {
    ::setenv("TIDEJUMP_ONLINE", "0", 1);
    EXPECT_FALSE(Device::isOnline());
    ::setenv("TIDEJUMP_ONLINE", "1", 1);
    EXPECT_TRUE(Device::isOnline());
    // The variable still says 1 here, so an offline answer can only come from the override.
    Device::setOnlineOverride(false);
    EXPECT_FALSE(Device::isOnline());
    // Clears the override; otherwise the variable would not be consulted and its bad value would
    // raise no warning.
    Device::setOnlineOverride(std::nullopt);
    ::setenv("TIDEJUMP_ONLINE", "yes", 1);
    LogCapture log;
    Device::isOnline();  // falls back to the network interfaces
    EXPECT_TRUE(log.contains("TIDEJUMP_ONLINE", LogLevel::Warning));
    ::unsetenv("TIDEJUMP_ONLINE");
}

TEST_F(DeviceTest, VibrationScreenSleepAndQuitReachTheirHandlers) {
    int rumbles = 0;
    std::vector<bool> sleepSettings;
    int quits = 0;
    Device::setVibrateHandler([&] { rumbles++; });
    Device::setScreenSleepHandler([&](bool allowed) { sleepSettings.push_back(allowed); });
    Device::setQuitHandler([&] { quits++; });

    Device::vibrate();
    Device::vibrate();
    EXPECT_EQ(Device::vibrationCount(), 2);
    EXPECT_EQ(rumbles, 2);
    EXPECT_TRUE(Device::screenSleepAllowed());
    Device::setScreenSleepAllowed(false);
    EXPECT_FALSE(Device::screenSleepAllowed());
    // The handler receives the new setting itself, once for the one call.
    EXPECT_EQ(sleepSettings, std::vector<bool>{false});
    EXPECT_FALSE(Device::quitRequested());
    Device::quit();
    EXPECT_TRUE(Device::quitRequested());
    EXPECT_EQ(quits, 1);

    Device::reset();
    EXPECT_EQ(Device::vibrationCount(), 0);
    EXPECT_FALSE(Device::quitRequested());
}

TEST_F(DeviceTest, MemorySizeComesFromTheSystemUnlessOverridden) {
    EXPECT_GT(Device::systemMemoryMB(), 64);
    Device::setSystemMemoryOverride(2048);
    EXPECT_EQ(Device::systemMemoryMB(), 2048);
}

TEST_F(DeviceTest, TheNetworkSettingDecidesReachabilityBelowTheEnvironment) {
    struct Case {
        const char* file;
        // True where the answer depends on the machine running the test; online is then not
        // compared and only picks the value for the environment check.
        bool detects;
        bool online;
        int warnings;
    };
    const Case cases[] = {{R"({"network": "offline"})", false, false, 0},
                          {R"({"network": "online"})", false, true, 0},
                          {R"({"network": "detect"})", true, false, 0},
                          {R"({"network": 3})", true, false, 1},
                          {"not json", true, false, 1}};
    TempDirectory content("tidejump-device");
    std::filesystem::create_directories(content.path() / "settings");
    Paths::setContentRoot(content.path());
    for (const Case& c : cases) {
        // Drops what the previous case left behind, so that this case's file decides and its
        // warning can appear again.
        Device::reset();
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before isOnline reads it.
        std::ofstream(content.path() / "settings" / "device.json") << c.file;
        LogCapture log;
        bool online = Device::isOnline();
        // A second call must not repeat the warning: the broken files expect a count of 1, not 2.
        Device::isOnline();
        if (!c.detects) {
            EXPECT_EQ(online, c.online) << c.file;
        }
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings) << c.file;
        ::setenv("TIDEJUMP_ONLINE", c.online ? "0" : "1", 1);
        // The variable is set to the opposite of the case: with "offline" it is 1 and the answer
        // must turn to true.
        EXPECT_EQ(Device::isOnline(), !c.online) << "the environment comes first";
        ::unsetenv("TIDEJUMP_ONLINE");
    }
}

}  // namespace
}  // namespace eng

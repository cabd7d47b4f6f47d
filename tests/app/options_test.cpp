#include "app/options.h"

#include <gtest/gtest.h>

namespace {

std::optional<tj::Options> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto o = tj::Options::parse(args, error);
    if (errorOut) *errorOut = error;
    return o;
}

TEST(OptionsTest, ReadsEveryOption) {
    auto o = parse(
        {"--headless",   "--scene", "scenes/x.json", "--frames", "120",        "--seconds=2.5",
         "--input",      "in.txt",  "--report",      "r.json",   "--data-dir", "/tmp/d",
         "--seed",       "7",       "--level",       "13",       "--bike",     "2",
         "--screenshot", "s.png"});
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "scenes/x.json");
    EXPECT_EQ(o->frames, 120);
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_EQ(o->inputFile, "in.txt");
    EXPECT_EQ(o->reportFile, "r.json");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->level, 13);
    EXPECT_EQ(o->bike, 2);
    EXPECT_EQ(o->screenshotFile, "s.png");
}

TEST(OptionsTest, BadValuesGiveOneClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;
    };
    const Case cases[] = {
        {{"--frames", "ten"}, "--frames expects a whole number"},
        {{"--frames", "-3"}, "--frames expects a whole number"},
        {{"--seconds", "0"}, "--seconds expects a number above 0"},
        {{"--seconds", "nan"}, "--seconds expects a number above 0"},
        {{"--level", "21"}, "--level expects a level from 1 to 20"},
        {{"--seed", "99999999999"}, "--seed expects a number up to"},
        {{"--bike", "4294967296"}, "--bike expects a bike number"},
        {{"--scene"}, "--scene expects a value"},
        {{"--warp"}, "unknown option '--warp'"},
        {{"--level", "3", "--free-ride"}, "cannot be used together"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(OptionsTest, MaxFpsTakesAFrameRateFrom1To1000) {
    EXPECT_EQ(parse({})->maxFps, 60);
    EXPECT_EQ(parse({"--max-fps", "1"})->maxFps, 1);
    EXPECT_EQ(parse({"--max-fps=1000"})->maxFps, 1000);
    for (const char* bad : {"0", "-30", "1001", "99999999999999999999", "fast", ""}) {
        std::string error;
        EXPECT_FALSE(parse({"--max-fps", bad}, &error)) << bad;
        EXPECT_EQ(error,
                  "--max-fps expects a frame rate from 1 to 1000, not '" + std::string(bad) + "'");
    }
}

TEST(OptionsTest, LevelsAreOneToTwentyAndEveryOtherValueIsRefusedWithThatRange) {
    for (const char* good : {"1", "10", "11", "20"}) {
        auto o = parse({"--level", good});
        ASSERT_TRUE(o) << good;
        EXPECT_EQ(o->level, std::stoi(good));
    }
    for (const char* bad : {"0", "-1", "21", "x", "1.5", ""}) {
        std::string error;
        EXPECT_FALSE(parse({"--level", bad}, &error)) << bad;
        EXPECT_EQ(error, std::string("--level expects a level from 1 to 20, not '") + bad + "'");
    }
}

}  // namespace

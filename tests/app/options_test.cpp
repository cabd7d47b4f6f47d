/*
 * Checks the command-line parser from outside. Argument lists go through one small helper, and
 * each test then looks at the options that come back or at the error text. Success is a filled
 * optional, refusal an empty one with a message. The tests share no state. Several compare the
 * whole message, so a changed limit or wording in the parser has to be changed here too.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

// The parser always gets a string to write to, so callers that only want the options can leave
// errorOut out. When it is given it is overwritten on success as well.
std::optional<tj::Options> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto o = tj::Options::parse(args, error);
    if (errorOut) *errorOut = error;
    return o;
}

TEST(OptionsTest, ReadsEveryOption) {
    // Both ways of giving a value are mixed here: --seconds=2.5 carries it after an equals sign,
    // the others take the next argument, and --headless takes none.
    auto o = parse(
        {"--headless",   "--scene", "scenes/x.json", "--frames", "120",        "--seconds=2.5",
         "--input",      "in.txt",  "--report",      "r.json",   "--data-dir", "/tmp/d",
         "--seed",       "7",       "--level",       "13",       "--bike",     "2",
         "--screenshot", "s.png"});
    // Stops the test on a refusal, since reading through an empty optional is undefined.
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
    // The number 4294967296 is 2 to the power of 32, so it would become bike 0 if it were narrowed
    // to 32 bits before the check.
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
        // Only a fragment is searched for, so the rest of the message may vary.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(OptionsTest, MaxFpsTakesAFrameRateFrom1To1000) {
    EXPECT_EQ(parse({})->maxFps, 60);
    EXPECT_EQ(parse({"--max-fps", "1"})->maxFps, 1);
    EXPECT_EQ(parse({"--max-fps=1000"})->maxFps, 1000);
    // The twenty nines exceed even an unsigned 64-bit integer, so the overflow has to end as a
    // refusal with the same message.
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
    // A conversion that stopped at the first character that is not a digit would take 1.5 as level
    // 1.
    for (const char* bad : {"0", "-1", "21", "x", "1.5", ""}) {
        std::string error;
        EXPECT_FALSE(parse({"--level", bad}, &error)) << bad;
        EXPECT_EQ(error, std::string("--level expects a level from 1 to 20, not '") + bad + "'");
    }
}

TEST(OptionsTest, TimesAndCountsAreCheckedAsTheRunUsesThemAndBoundedToADay) {
    // Each of these once ran: as a float 1e-50 is 0 and 1e39 infinity, and 1e-8 s frames or a
    // run of 1e300 seconds never end.
    const std::pair<std::string, std::string> refused[] = {
        {"--frame-time=1e-50", "--frame-time expects seconds from 0.001 to 1, not '1e-50'"},
        {"--frame-time=1e-8", "--frame-time expects seconds from 0.001 to 1, not '1e-8'"},
        {"--frame-time=1e39", "--frame-time expects seconds from 0.001 to 1, not '1e39'"},
        {"--frame-time=0.0009", "--frame-time expects seconds from 0.001 to 1, not '0.0009'"},
        {"--frame-time=1.01", "--frame-time expects seconds from 0.001 to 1, not '1.01'"},
        {"--frame-time=inf", "--frame-time expects seconds from 0.001 to 1, not 'inf'"},
        {"--seconds=1e300",
         "--seconds expects a number above 0, up to 86400 (one day), not '1e300'"},
        {"--seconds=1e400",
         "--seconds expects a number above 0, up to 86400 (one day), not '1e400'"},
        {"--seconds=86400.5",
         "--seconds expects a number above 0, up to 86400 (one day), not '86400.5'"},
        {"--frames=86400001",
         "--frames expects a whole number of 0 or more, up to 86400000, not '86400001'"},
    };
    // The value 1e300 still fits in a double and fails on the one-day limit, while 1e400 is beyond
    // the range of a double. Both must give the same message, with the value quoted as typed.
    for (const auto& [arg, message] : refused) {
        std::string error;
        EXPECT_FALSE(parse({arg}, &error)) << arg;
        EXPECT_EQ(error, message);
    }
    // The limits themselves are accepted. They agree with each other: 86400000 frames of 0.001 s
    // make 86400 s, one day.
    auto o = parse({"--frame-time", "0.001", "--seconds", "86400", "--frames", "86400000"});
    ASSERT_TRUE(o);
    // 0.001 has no exact binary form, so this comparison allows rounding; 86400 and 1 are exact
    // and are compared directly.
    EXPECT_FLOAT_EQ(o->frameSeconds, 0.001f);
    EXPECT_EQ(o->seconds, 86400.0);
    EXPECT_EQ(o->frames, 86400000);
    EXPECT_EQ(parse({"--frame-time=1"})->frameSeconds, 1.0f);
}

}  // namespace

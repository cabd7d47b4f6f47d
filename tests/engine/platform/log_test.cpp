/*
 * Checks that a log message reaches the running counts, every live LogCapture, standard error and
 * the log file, each with its own format and limits. Captures hold the bare text, standard error
 * adds the level, and the file adds the time before that. The file tests choose a file in a
 * temporary folder, log lines, then read the file back, mostly with the times removed so that the
 * text can be compared exactly.
 */
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"
#include "tests/support/log_file.h"

namespace eng {
namespace {

using LogTest = tj::test::EngineTest;

TEST_F(LogTest, CountsAndCapturesEveryLevel) {
    LogCapture capture;
    // The counts run on across captures, so the test compares differences and holds whatever was
    // logged before.
    int warningsBefore = Log::count(LogLevel::Warning);
    int errorsBefore = Log::count(LogLevel::Error);
    Log::info("bike ready");
    Log::warning("Game loose being called multiple times !");
    Log::warning("second warning");
    Log::error("broken scene");

    EXPECT_EQ(Log::count(LogLevel::Warning) - warningsBefore, 2);
    EXPECT_EQ(Log::count(LogLevel::Error) - errorsBefore, 1);
    EXPECT_EQ(capture.count(LogLevel::Info), 1);
    EXPECT_EQ(capture.count(LogLevel::Warning), 2);
    EXPECT_TRUE(capture.contains("multiple times", LogLevel::Warning));
    // The level is part of the search: the same text was logged, but as a warning.
    EXPECT_FALSE(capture.contains("multiple times", LogLevel::Error));
    ASSERT_EQ(capture.entries().size(), 4u);
    EXPECT_EQ(capture.entries()[3].text, "broken scene");
}

TEST_F(LogTest, NestedCapturesBothRecordAndAnEndedOneStops) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::info("inside");
        EXPECT_TRUE(inner.contains("inside"));
    }
    // The inner capture has ended by now; the outer one must go on recording.
    Log::info("after");
    EXPECT_TRUE(outer.contains("inside"));
    EXPECT_TRUE(outer.contains("after"));
}

TEST_F(LogTest, WritesPrefixedLinesToStandardErrorAndTheFile) {
    TempDirectory dir;
    // The logs folder does not exist yet, so logging has to create it.
    Log::setFile(dir / "logs" / "tidejump.log");
    Log::setEcho(true);  // the fixture turns the copy to standard error off
    testing::internal::CaptureStderr();
    Log::info("one");
    Log::warning("two");
    Log::error("three");
    Log::setEcho(false);
    // Logged with the echo off: it must be missing from standard error but present in the file.
    Log::info("quiet");
    std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(echoed, "[info] one\n[warning] two\n[error] three\n");
    EXPECT_EQ(tj::test::logWithoutTimes(dir / "logs" / "tidejump.log"),
              "[info] one\n[warning] two\n[error] three\n[info] quiet\n");
}

TEST_F(LogTest, FileLinesStartWithTheirTimeInUtcAndStandardErrorLinesDoNot) {
    TempDirectory dir;
    Log::setFile(dir / "tidejump.log");
    Log::setEcho(true);
    testing::internal::CaptureStderr();
    // The two readings bracket the message, so its time can be checked without knowing it
    // beforehand.
    const std::time_t before = std::time(nullptr);
    Log::info("stamped");
    const std::time_t after = std::time(nullptr);
    Log::setEcho(false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] stamped\n");

    std::string line = AtomicFile::read(dir / "tidejump.log").value_or("");
    ASSERT_TRUE(std::regex_search(line, tj::test::logTimePattern())) << line;
    std::tm utc{};
    // Parsing stops after the whole seconds and ignores the fraction. That suits std::time, which
    // also counts whole seconds: a line stamped at 5.9 s reads as 5 and still lies between the
    // readings.
    ASSERT_NE(strptime(line.c_str(), "%Y-%m-%dT%H:%M:%S", &utc), nullptr) << line;
    // Reads the fields as UTC; mktime would apply the local time zone and shift the result.
    const std::time_t stamped = timegm(&utc);
    EXPECT_GE(stamped, before) << line;
    EXPECT_LE(stamped, after) << line;
}

TEST_F(LogTest, AFullFileBecomesTheOneEarlierFileSoTheLogStaysBounded) {
    TempDirectory dir;
    const auto file = dir / "tidejump.log";
    const auto earlier = dir / "tidejump.log.1";
    Log::setFileLimit(1000);
    Log::setFile(file);
    const std::string text(60, 'x');  // about 95 bytes a line with its time and level
    // At about 95 bytes a line, ten lines fit into 1000 bytes, so 101 lines fill the file many
    // times over.
    for (int i = 0; i < 100; ++i) Log::info(std::to_string(i) + text);
    Log::info("last");

    EXPECT_LE(std::filesystem::file_size(file), 1000u);
    EXPECT_LE(std::filesystem::file_size(earlier), 1000u);
    // The earlier file goes first, which keeps the lines in order even if the change of file falls
    // between the last three.
    std::string both = tj::test::logWithoutTimes(earlier) + tj::test::logWithoutTimes(file);
    EXPECT_NE(both.find("[info] 98" + text + "\n[info] 99" + text + "\n[info] last\n"),
              std::string::npos)
        << both;
    EXPECT_EQ(both.find("[info] 0" + text), std::string::npos) << "the oldest lines are gone";
}

TEST_F(LogTest, TheNextRunAppendsAndCountsTheEarlierLinesTowardsTheLimit) {
    TempDirectory dir;
    const auto file = dir / "tidejump.log";
    // 893 bytes: 25 for the time and its space, 7 for the level, 860 of text and the line break.
    const std::string earlierRun =
        "2024-01-01T00:00:00.000Z [info] " + std::string(860, 'e') + "\n";
    ASSERT_TRUE(AtomicFile::write(file, earlierRun));
    Log::setFileLimit(1000);
    Log::setFile(file);
    // Adds 41 bytes, giving 934, which still fits.
    Log::info("next run");
    EXPECT_EQ(tj::test::logWithoutTimes(file),
              "[info] " + std::string(860, 'e') + "\n[info] next run\n");

    // Needs 133 bytes, and 934 + 133 = 1067 exceeds the limit, so the file is moved aside first.
    // If the earlier run were not counted, 41 + 133 would fit and nothing would move.
    Log::info(std::string(100, 'n'));
    EXPECT_EQ(tj::test::logWithoutTimes(file), "[info] " + std::string(100, 'n') + "\n");
    EXPECT_EQ(tj::test::logWithoutTimes(dir / "tidejump.log.1"),
              "[info] " + std::string(860, 'e') + "\n[info] next run\n");
}

}  // namespace
}  // namespace eng

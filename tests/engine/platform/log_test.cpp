#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include "engine/platform/atomic_file.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

using LogTest = tj::test::EngineTest;

TEST_F(LogTest, CountsAndCapturesEveryLevel) {
    LogCapture capture;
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
    Log::info("after");
    EXPECT_TRUE(outer.contains("inside"));
    EXPECT_TRUE(outer.contains("after"));
}

TEST_F(LogTest, WritesPrefixedLinesToStandardErrorAndTheFile) {
    TempDirectory dir;
    Log::setFile(dir / "logs" / "tidejump.log");
    Log::setEcho(true);  // the fixture turns the copy to standard error off
    testing::internal::CaptureStderr();
    Log::info("one");
    Log::warning("two");
    Log::error("three");
    Log::setEcho(false);
    Log::info("quiet");
    std::string echoed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(echoed, "[info] one\n[warning] two\n[error] three\n");
    EXPECT_EQ(AtomicFile::read(dir / "logs" / "tidejump.log"),
              "[info] one\n[warning] two\n[error] three\n[info] quiet\n");
}

}  // namespace
}  // namespace eng

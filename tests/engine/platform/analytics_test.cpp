/*
 * Checks that custom events are written as JSON lines under the data folder and kept in an
 * in-memory list as well. The tests send events through the static Analytics calls, then parse the
 * file back with fileLines and compare it with what was sent. The last test lowers the size limit
 * to force the change to a second file.
 */
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "engine/platform/atomic_file.h"
#include "engine/platform/paths.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

using AnalyticsTest = tj::test::EngineTest;

// A missing file gives an empty list. A line that is not complete JSON, even a blank one, makes
// parse throw and so fails the calling test.
std::vector<nlohmann::json> fileLines() {
    std::istringstream text(AtomicFile::read(Analytics::filePath()).value_or(""));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST_F(AnalyticsTest, EachEventIsOneJsonLineAndIsRecorded) {
    Analytics::customEvent("LevelStart", {{"LevelStart ", "3"}});
    // An unescaped newline would split this event over several lines, and fileLines could not
    // parse them.
    Analytics::customEvent("Odd \"name\"\n", {{"a\nb", "quote \" and \\ and\nnewline"}, {"c", ""}});

    EXPECT_EQ(Analytics::filePath(), dataDir / "analytics.jsonl");
    std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "LevelStart");
    EXPECT_EQ(lines[0]["values"], nlohmann::json({{"LevelStart ", "3"}}));
    EXPECT_EQ(lines[1]["event"], "Odd \"name\"\n");
    EXPECT_EQ(lines[1]["values"]["a\nb"], "quote \" and \\ and\nnewline");
    const std::regex iso8601Utc(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    EXPECT_TRUE(std::regex_match(lines[0]["time"].get<std::string>(), iso8601Utc))
        << lines[0]["time"];
    EXPECT_EQ(lines[0].size(), 3u);

    ASSERT_EQ(Analytics::recorded().size(), 2u);
    EXPECT_EQ(Analytics::recorded()[0].name, "LevelStart");
    EXPECT_EQ(Analytics::recorded()[0].values.at("LevelStart "), "3");
    Analytics::clearRecorded();
    EXPECT_TRUE(Analytics::recorded().empty());
}

TEST_F(AnalyticsTest, EventsAreAppendedToAnExistingFile) {
    // The seeded line ends in a newline, so the appended event has to start on a line of its own.
    ASSERT_TRUE(AtomicFile::write(Analytics::filePath(), "{\"event\":\"earlier\"}\n"));
    Analytics::customEvent("Main_Menu", {{"MainMenu_Start_Called ", "MainMenui"}});
    std::vector<nlohmann::json> lines = fileLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "earlier");
    EXPECT_EQ(lines[1]["event"], "Main_Menu");
}

TEST_F(AnalyticsTest, AFullFileBecomesTheOneEarlierFileSoTheEventsStayBounded) {
    // A line takes about 86 bytes, so 40 events need some 3400 bytes while two files of 1000 hold
    // about 22. More than one changeover must happen, and the first events must be dropped.
    Analytics::setFileLimit(1000);
    for (int level = 0; level < 40; ++level) {
        Analytics::customEvent("LevelStart", {{"LevelStart ", std::to_string(level)}});
    }
    std::filesystem::path earlier = Analytics::filePath();
    // += extends the file name to analytics.jsonl.1, where / would name an entry inside it.
    earlier += ".1";
    EXPECT_LE(std::filesystem::file_size(Analytics::filePath()), 1000u);
    // file_size throws when the file does not exist, so this also proves that the earlier file was
    // made.
    EXPECT_LE(std::filesystem::file_size(earlier), 1000u);

    std::vector<nlohmann::json> newest = fileLines();
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.back()["values"]["LevelStart "], "39");
    std::istringstream older(AtomicFile::read(earlier).value_or(""));
    std::string firstOlder;
    std::getline(older, firstOlder);
    EXPECT_NE(nlohmann::json::parse(firstOlder)["values"]["LevelStart "], "0")
        << "the oldest events are gone";
}

}  // namespace
}  // namespace eng

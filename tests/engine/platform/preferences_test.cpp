/*
 * Checks that integer preferences live in memory, reach preferences.json through a background
 * writer, and come back on a reload. Setters return before the file is written, so tests read it
 * through fileContent, which waits for the writer first. Two kinds of bad file are kept apart. One
 * that can be read but not understood counts as empty and may be replaced, while one that cannot
 * be read is left alone and saving stays off.
 */
#include "engine/platform/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"

namespace eng {
namespace {

using PreferencesTest = tj::test::EngineTest;

/// The file once the writes on their way have reached it.
nlohmann::json fileContent() {
    // Without the flush the read could race with the writer thread and see older content.
    BackgroundFileWriter::flush();
    // A missing file becomes JSON null, which differs from every expected object, so the
    // comparison fails instead of the parser throwing.
    return nlohmann::json::parse(AtomicFile::read(Preferences::filePath()).value_or("null"));
}

TEST_F(PreferencesTest, EverySetReachesTheFileAndSurvivesAReload) {
    EXPECT_EQ(Preferences::filePath(), dataDir / "preferences.json");
    EXPECT_EQ(Preferences::getInt("FreeMode"), 0);
    EXPECT_EQ(Preferences::getInt("GameLanguage", 42), 42);
    EXPECT_FALSE(Preferences::hasKey("FreeMode"));

    Preferences::setInt("FreeMode", 1);
    Preferences::setInt("SS", -7);
    // The largest 32-bit int, to show that the limit survives both the file and the reload.
    Preferences::setInt("AudioSoundLanguage", 2147483647);
    EXPECT_EQ(fileContent(),
              nlohmann::json({{"AudioSoundLanguage", 2147483647}, {"FreeMode", 1}, {"SS", -7}}));

    Preferences::reload();
    EXPECT_TRUE(Preferences::hasKey("SS"));
    // The default of 5 differs from the stored -7, so a lost value could not pass unnoticed.
    EXPECT_EQ(Preferences::getInt("SS", 5), -7);
    EXPECT_EQ(Preferences::getInt("AudioSoundLanguage"), 2147483647);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllReachTheFile) {
    Preferences::setInt("IsFirsttime", 1);
    Preferences::setInt("onceInternet", 1);
    Preferences::deleteKey("IsFirsttime");
    EXPECT_FALSE(Preferences::hasKey("IsFirsttime"));
    EXPECT_EQ(Preferences::getInt("IsFirsttime", 9), 9);
    EXPECT_EQ(fileContent(), nlohmann::json({{"onceInternet", 1}}));

    Preferences::deleteAll();
    // The file held onceInternet a moment ago and nothing here waits for the writer, so the reload
    // must not bring the key back from older content.
    Preferences::reload();
    EXPECT_FALSE(Preferences::hasKey("onceInternet"));
    EXPECT_EQ(fileContent(), nlohmann::json::object());
}

TEST_F(PreferencesTest, ChangingTheDataDirReadsThatFolder) {
    Preferences::setInt("ShowTutorial", 1);
    TempDirectory other;
    // Preferences belong to a folder: the key set before is absent here and returns with the first
    // folder.
    Paths::setDataDirOverride(other.path());
    EXPECT_FALSE(Preferences::hasKey("ShowTutorial"));
    Paths::setDataDirOverride(dataDir.path());
    EXPECT_EQ(Preferences::getInt("ShowTutorial"), 1);
}

TEST_F(PreferencesTest, DamagedFileIsAWarningAndAnEmptyStore) {
    // Values must be integers that fit into 32 bits. 4294967296 is 2^32 and would be cut to 0, and
    // -2147483649 is one below the minimum. In the last text SS is valid, but one bad entry
    // discards the whole file.
    const char* damaged[] = {"not json",
                             "",
                             "[1, 2]",
                             "{\"FreeMode\": \"1\"}",
                             "{\"FreeMode\": 1.5}",
                             "{\"FreeMode\": 4294967296}",
                             "{\"FreeMode\": -2147483649}",
                             "{\"FreeMode\": {}}",
                             "{\"SS\": 1, \"FreeMode\": null}"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(AtomicFile::write(Preferences::filePath(), text));
        LogCapture log;
        Preferences::reload();
        EXPECT_TRUE(log.contains(Preferences::filePath().string(), LogLevel::Warning));
        EXPECT_FALSE(Preferences::hasKey("FreeMode"));
        EXPECT_FALSE(Preferences::hasKey("SS"));
    }
    // A damaged file does not block saving: the next set replaces it.
    Preferences::setInt("FreeMode", 1);
    EXPECT_EQ(fileContent(), nlohmann::json({{"FreeMode", 1}}));
}

TEST_F(PreferencesTest, UnwritableFileWarnsOnceAndKeepsTheValuesInMemory) {
    EXPECT_FALSE(Preferences::hasKey("RateUsShown"));  // loaded while the file can still be written
    // A folder at the file's path makes each write fail, whatever rights the test runs with.
    std::filesystem::create_directory(Preferences::filePath());
    LogCapture log;
    Preferences::setInt("RateUsShown", 1);
    Preferences::setInt("Tutoril", 1);
    BackgroundFileWriter::flush();  // the writes happen on the writer thread
    // Two sets failed to reach the file, yet the failure is reported once.
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(Preferences::getInt("RateUsShown"), 1);
    EXPECT_FALSE(Preferences::save());

    std::filesystem::remove(Preferences::filePath());
    // No value changes after the obstacle is gone, so the flush itself has to write what was kept
    // in memory.
    Preferences::flush();
    EXPECT_EQ(fileContent(), nlohmann::json({{"RateUsShown", 1}, {"Tutoril", 1}}));
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsReportedOnceAndNeverWrittenOver) {
    namespace fs = std::filesystem;
    const fs::path file = Preferences::filePath();
    struct Case {
        const char* name;
        // Puts the obstacle at the preferences path. An ASSERT in it leaves only this function,
        // not the test.
        std::function<void()> make;
        const char* reason;
    };
    // Each entry fails in a different way. Opening a FIFO for reading normally blocks until a
    // writer appears, so the reload must not wait there, and /proc/self/mem opens but gives an I/O
    // error when read at its start.
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }, "it is a folder"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, "it is a FIFO"},
        {"an I/O error", [&] { fs::create_symlink("/proc/self/mem", file); }, "Input/output error"},
        {"larger than 4 MB",
         [&] {
             ASSERT_TRUE(AtomicFile::write(file, ""));
             fs::resize_file(file, std::uintmax_t{500} << 20);  // sparse: takes no room
         },
         "it is larger than 4 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // Looks at the link itself, not its target, so a link replaced by a regular file would be
        // noticed below.
        const fs::file_type kind = fs::symlink_status(file).type();
        const std::uintmax_t size = kind == fs::file_type::regular ? fs::file_size(file) : 0;
        LogCapture log;
        Preferences::reload();
        EXPECT_FALSE(Preferences::hasKey("FreeMode"));
        // The value is kept in memory for this run, while save reports failure.
        Preferences::setInt("FreeMode", 1);
        EXPECT_EQ(Preferences::getInt("FreeMode"), 1);
        EXPECT_FALSE(Preferences::save());
        Preferences::flush();

        // One entry for the reload, the set, the save and the flush together.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(log.contains("Cannot read the preferences file " + file.string() + " (" +
                                     c.reason + "); using the defaults without saving",
                                 LogLevel::Warning));
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
        if (kind == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(file), size);
        }
        // Removes the folder with its contents, or just the link, so the next case finds the path
        // free.
        fs::remove_all(file);
    }
}

}  // namespace
}  // namespace eng

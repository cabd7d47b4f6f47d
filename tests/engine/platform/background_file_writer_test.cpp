/*
 * Tests the writer that saves files on its own thread: how waiting writes are merged, what flush
 * guarantees, and what remains on disk after a failed write or a killed process. Writes are queued
 * with an optional outcome callback, and flush returns once they are done, after which the tests
 * read the files and outcomes. holdUntilFlush keeps the queue waiting, so the merging does not
 * depend on thread timing.
 */
#include "engine/platform/background_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/atomic_file.h"
#include "tests/support/engine_test.h"
#include "tests/support/file_size_limit.h"

namespace eng {
namespace {

using BackgroundWriterTest = tj::test::EngineTest;

/// What the writer told about the writes it made, and on which thread.
struct Outcomes {
    // Guards both lists while the writer thread adds to them. The tests read them without the
    // lock, but only after flush has returned.
    std::mutex mutex;
    std::vector<std::string> told;
    std::vector<std::thread::id> threads;

    // The callback keeps a pointer to this object, so the object must outlive the writes it is
    // given to. The name is copied into it.
    BackgroundFileWriter::Outcome record(std::string name) {
        return [this, name](bool ok, const std::string& reason) {
            std::lock_guard lock(mutex);
            told.push_back(name + (ok ? " written" : " failed: " + reason));
            threads.push_back(std::this_thread::get_id());
        };
    }
};

TEST_F(BackgroundWriterTest, OfTheWaitingWritesOfAFileOnlyTheNewestIsWrittenOffTheCallersThread) {
    Outcomes outcomes;
    // Without the hold the writer thread could take up "one" before "two" arrives, and the number
    // of writes would vary.
    BackgroundFileWriter::holdUntilFlush();
    BackgroundFileWriter::write(dataDir / "save.json", "one", outcomes.record("one"));
    BackgroundFileWriter::write(dataDir / "save.json", "two", outcomes.record("two"));
    BackgroundFileWriter::write(dataDir / "prefs.json", "prefs", outcomes.record("prefs"));
    BackgroundFileWriter::write(dataDir / "save.json", "three", outcomes.record("three"));
    EXPECT_FALSE(std::filesystem::exists(dataDir / "save.json")) << "written before the flush";

    BackgroundFileWriter::flush();
    EXPECT_EQ(AtomicFile::read(dataDir / "save.json"), "three");
    EXPECT_EQ(AtomicFile::read(dataDir / "prefs.json"), "prefs");
    // The newest text of a file takes the place of the first one still waiting.
    EXPECT_EQ(outcomes.told, (std::vector<std::string>{"three written", "prefs written"}));
    for (std::thread::id thread : outcomes.threads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(BackgroundWriterTest, FlushWaitsForAWriteAlreadyUnderWay) {
    const std::string large(16 * 1024 * 1024, 'x');
    for (int i = 0; i < 3; ++i) {
        // The leading digit differs in every round, so a file left from the round before does not
        // pass for the new one.
        std::string text = std::to_string(i) + large;
        BackgroundFileWriter::write(dataDir / "large", text);
        // Long enough for the writer thread to take the write up, far too short to finish it.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        BackgroundFileWriter::flush();
        EXPECT_EQ(AtomicFile::read(dataDir / "large"), text) << i;
    }
}

TEST_F(BackgroundWriterTest, AFailedWriteKeepsTheOldFileWholeAndSaysWhy) {
    BackgroundFileWriter::write(dataDir / "save.json", "old");
    BackgroundFileWriter::flush();
    Outcomes outcomes;
    {
        tj::test::FileSizeLimit limit(16);
        BackgroundFileWriter::write(dataDir / "save.json", std::string(1000, 'n'),
                                    outcomes.record("new"));
        // The flush has to stay inside this scope: the write happens on another thread, and after
        // the scope the limit would be gone and the write could succeed.
        BackgroundFileWriter::flush();
    }
    ASSERT_EQ(outcomes.told.size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(outcomes.told[0].rfind("new failed: cannot write", 0), 0u) << outcomes.told[0];
    EXPECT_EQ(AtomicFile::read(dataDir / "save.json"), "old");
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "left behind: " << entry.path();
}

// Version n of a file: its number at both ends, long enough that writing it takes a while.
std::string version(int n) {
    // version(27) is "27:", 262144 times 'b' (27 % 26 = 1) and ":27". A cut or mixed file differs
    // from it in length, letter or end number.
    return std::to_string(n) + ":" + std::string(256 * 1024, static_cast<char>('a' + n % 26)) +
           ":" + std::to_string(n);
}

TEST_F(BackgroundWriterTest, AKillAtAnyMomentLeavesTheOldOrTheNewFileWhole) {
    const std::filesystem::path file = dataDir / "save.json";
    // fork copies only the calling thread, so a writer thread running in the parent would be
    // absent in the child.
    BackgroundFileWriter::shutdown();  // the child starts a writer thread of its own
    int roundsWithANewerFile = 0;
    // The child is killed after 2 ms in the first round and after 15.3 ms in the last, so the
    // kills fall at different points of a write.
    for (int round = 0; round < 20; ++round) {
        // Written directly, not through the background writer, so that no writer thread exists in
        // the parent at the next fork.
        ASSERT_TRUE(AtomicFile::write(file, version(0)));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child does not run on into the test framework; only the
            // kill stops it. Newer versions replace the waiting one, which keeps the queue short.
            for (int n = 1;; ++n) BackgroundFileWriter::write(file, version(n));
        }
        ::usleep(static_cast<useconds_t>(2000 + 700 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        std::string text = AtomicFile::read(file).value_or("");
        // atoi stops at the colon and gives the number that the whole text is then compared with.
        // An unreadable file gives 0 and still fails, because its text is not version(0).
        int n = std::atoi(text.c_str());
        EXPECT_EQ(text, version(n))
            << "round " << round << ": a torn file of " << text.size() << " bytes";
        if (n > 0) ++roundsWithANewerFile;
    }
    // If no round got past version 0, the comparisons above would have passed without testing a
    // replacement.
    EXPECT_GT(roundsWithANewerFile, 0) << "the child never finished a write";
}

TEST_F(BackgroundWriterTest, ASceneChangeWaitsForTheWritesOnTheirWay) {
    Engine engine;
    BackgroundFileWriter::holdUntilFlush();
    BackgroundFileWriter::write(dataDir / "save.json", "before the next scene");
    // The test does not flush by itself, so the held write can reach the disk only through the
    // scene change.
    engine.activateScene(std::make_unique<Scene>("Next", "", -1));
    EXPECT_EQ(AtomicFile::read(dataDir / "save.json"), "before the next scene");
}

}  // namespace
}  // namespace eng

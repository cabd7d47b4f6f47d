/*
 * Checks that a ProcessServices object sets up the process-wide services when it is constructed
 * and returns them to their start-up state when it ends. The object's lifetime stands for one run:
 * a test changes something inside a scope, lets the scope close, and looks at the services
 * afterwards, either bare or under a second object. What is compared is global state such as
 * paths, the log, preferences, the random sequence and the game's singletons, so each check
 * depends on where the scopes begin and end.
 */
#include "app/process_services.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/core/scene_manager.h"
#include "engine/platform/analytics.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/preferences.h"
#include "engine/platform/random.h"
#include "engine/platform/temp_directory.h"
#include "engine/render/mesh_generator.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture.h"
#include "engine/serialize/asset_ref.h"
#include "game/state/game_manager.h"
#include "game/state/save_data.h"
#include "tests/support/log_file.h"
#include "tests/support/scoped_env.h"

namespace tj {
namespace {

/// Something one run or test leaves in a process-wide service, and the check that the next one
/// finds that service as it was at start-up.
struct LeftoverCase {
    // Shown in the trace of a failure, to tell which row of the table it came from.
    const char* what;
    // Runs while the first services object is alive.
    std::function<void()> change;
    // Runs under a second services object, on another data folder, after the first has been
    // destroyed.
    std::function<void()> expectGone;
};

/// Services on a fresh data folder, as every test gets them.
ProcessServices::Settings quietOn(const eng::TempDirectory& dir) {
    // Settings not named here keep their defaults. Without the echo, the log lines of the cases
    // stay out of the test's own error output.
    return {.dataDir = dir.path(), .echoLog = false};
}

TEST(ProcessServices, WhatOneScopeChangesIsGoneInTheNext) {
    eng::TempDirectory content("tidejump-content");
    // Stays without the texture that the other content folder gets, so a load that succeeds from
    // here can only come from memory.
    eng::TempDirectory emptyContent("tidejump-content");
    std::filesystem::create_directories(content / "textures");
    std::string error;
    ASSERT_TRUE(eng::Texture(2, 2).savePng(content / "textures" / "dot.png", error)) << error;
    // The start-up sequence is that of seed 0. Its first draw is noted now, before the cases
    // disturb the generator.
    eng::Random::seed(0);
    const float firstDrawOfSeedZero = eng::Random::value();
    // Holding the mesh across the scopes keeps it alive, so a cache that merely watches its meshes
    // would still find it. It also keeps its address from being reused, so a different pointer
    // proves a new mesh.
    std::shared_ptr<eng::Mesh> heldMesh;
    const auto sharedBox = [] {
        return eng::MeshGenerator::shared(eng::PrimitiveShape::Box, {1, 2, 3}, 1);
    };

    // Some of these functions capture the locals above by reference, so they may only run inside
    // this test.
    const LeftoverCase cases[] = {
        {"a preference", [] { eng::Preferences::setInt("FreeMode", 1); },
         [] { EXPECT_FALSE(eng::Preferences::hasKey("FreeMode")); }},
        {"a counted warning", [] { eng::Log::warning("left behind"); },
         [] { EXPECT_EQ(eng::Log::count(eng::LogLevel::Warning), 0); }},
        {"a tiny analytics file limit", [] { eng::Analytics::setFileLimit(1); },
         [] {
             // Two events are recorded so that a limit of 1 still in force would show: the first
             // would already fill the file, and the second would have it moved to the same path
             // with .1 added.
             eng::Analytics::customEvent("LevelStart", {{"LevelStart ", "1"}});
             eng::Analytics::customEvent("LevelStart", {{"LevelStart ", "2"}});
             std::filesystem::path earlier = eng::Analytics::filePath();
             earlier += ".1";
             EXPECT_FALSE(std::filesystem::exists(earlier));
         }},
        {"a tiny log file limit", [] { eng::Log::setFileLimit(1); },
         [] {
             // Two lines for the same reason as the two analytics events.
             eng::Log::info("one");
             eng::Log::info("two");
             std::filesystem::path earlier = eng::Paths::logFile();
             earlier += ".1";
             EXPECT_FALSE(std::filesystem::exists(earlier));
         }},
        {"device overrides, a vibration and a quit request",
         [] {
             eng::Device::setSystemMemoryOverride(1);
             eng::Device::setOnlineOverride(false);
             eng::Device::vibrate();
             eng::Device::quit();
         },
         [] {
             // The real memory size depends on the machine, so the check only rules out the
             // override.
             EXPECT_NE(eng::Device::systemMemoryMB(), 1);
             EXPECT_EQ(eng::Device::vibrationCount(), 0);
             EXPECT_FALSE(eng::Device::quitRequested());
         }},
        {"an analytics event",
         [] {
             eng::Analytics::customEvent("LevelStart", {{"Level", "3"}});
         },
         [] { EXPECT_TRUE(eng::Analytics::recorded().empty()); }},
        {"a build list",
         [] {
             eng::SceneManager::setBuildList({{"First", "scenes/first.json"}});
         },
         [] { EXPECT_EQ(eng::SceneManager::sceneCountInBuildSettings(), 0); }},
        {"a content root", [&] { eng::Paths::setContentRoot(content.path()); },
         [&] { EXPECT_NE(eng::Paths::contentRoot(), content.path()); }},
        {"a loaded asset",
         [&] {
             eng::Paths::setContentRoot(content.path());
             ASSERT_TRUE(eng::AssetRef<eng::Texture>::fromPath("textures/dot.png"));
         },
         [&] {
             // The path is the same but the root now lacks the file. A texture still cached by its
             // path would be returned here and fail the check.
             eng::Paths::setContentRoot(emptyContent.path());
             EXPECT_FALSE(eng::AssetRef<eng::Texture>::fromPath("textures/dot.png"));
         }},
        {"a shared mesh still held", [&] { heldMesh = sharedBox(); },
         [&] { EXPECT_NE(sharedBox(), heldMesh); }},
        {"a graphics quality level", [] { eng::QualitySettings::setQualityLevel(0); },
         [] { EXPECT_EQ(eng::QualitySettings::getQualityLevel(), 2); }},
        {"a random sequence half drawn",
         [] {
             // Leaves the generator in the middle of another sequence; the next scope must begin
             // at the first draw of seed 0.
             eng::Random::seed(7);
             eng::Random::value();
         },
         [&] { EXPECT_EQ(eng::Random::value(), firstDrawOfSeedZero); }},
        {"a chosen level and a lost game",
         [] {
             GameManager::Instance().CurrentLevel = 5;
             GameManager::Instance().GameStatus = "Loose";
         },
         [] {
             EXPECT_EQ(GameManager::Instance().CurrentLevel, 0);
             EXPECT_EQ(GameManager::Instance().GameStatus, "");
         }},
        {"a progress record", [] { SaveData::Instance = std::make_unique<SaveData>(); },
         [] { EXPECT_FALSE(SaveData::Instance); }},
    };
    // Each case gets two scopes in turn, and the inner block matters: it destroys the first
    // services object before the second is made.
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Declared before the services, so it is destroyed after them and the folder object
            // outlives their shutdown. The second scope has its own folder, so a leftover cannot
            // come back from disk, only from memory.
            eng::TempDirectory dir;
            ProcessServices services(quietOn(dir));
            c.change();
        }
        eng::TempDirectory dir;
        ProcessServices services(quietOn(dir));
        c.expectGone();
    }
}

TEST(ProcessServices, SetsUpTheFoldersTheLogAndTheSeed) {
    eng::TempDirectory dir;
    eng::TempDirectory content("tidejump-content");
    ProcessServices services(
        {.dataDir = dir.path(), .echoLog = false, .contentRoot = content.path(), .seed = 7});
    // Drawn before anything else can advance the sequence, then compared with the first draw after
    // seeding with 7 again.
    const float firstDraw = eng::Random::value();

    EXPECT_EQ(eng::Paths::dataDir(), dir.path());
    EXPECT_EQ(eng::Preferences::filePath(), dir / "preferences.json");
    EXPECT_EQ(eng::Paths::contentRoot(), content.path());
    testing::internal::CaptureStderr();
    eng::Log::info("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The whole file is compared, so this also requires that start-up itself logs nothing.
    EXPECT_EQ(test::logWithoutTimes(dir / "tidejump.log"), "[info] quiet\n");
    eng::Random::seed(7);
    EXPECT_EQ(firstDraw, eng::Random::value());
}

TEST(ProcessServices, AtTheEndTheLogTheFoldersAndTheRandomSequenceAreTheStartUpOnes) {
    eng::Random::seed(0);
    const float firstDrawOfSeedZero = eng::Random::value();
    eng::TempDirectory dir;
    {
        ProcessServices services({.dataDir = dir.path(), .echoLog = false, .seed = 7});
        eng::Log::info("during");
    }
    // No services object exists now. The line must reach standard error, because the echo is back
    // on, and must not be added to the closed run's file, which still holds only its own line.
    testing::internal::CaptureStderr();
    eng::Log::info("after");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] after\n");
    EXPECT_EQ(test::logWithoutTimes(dir / "tidejump.log"), "[info] during\n");
    EXPECT_NE(eng::Paths::dataDir(), dir.path());
    // Nothing seeds the generator after the scope, so the end of the scope must have put it back
    // to seed 0.
    EXPECT_EQ(eng::Random::value(), firstDrawOfSeedZero);
}

TEST(ProcessServices, AtTheEndPreferencesAreReadFromTheirFileAgain) {
    // The default folders, as a run without --data-dir has them, but in a folder of the test.
    eng::TempDirectory home("tidejump-home");
    // The default folders come from these variables. They are set before the first services object
    // and stay set until the last one is gone.
    test::ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
    test::ScopedEnv config("XDG_CONFIG_HOME", home.path().c_str());
    test::ScopedEnv state("XDG_STATE_HOME", home.path().c_str());
    {
        ProcessServices services({.echoLog = false});
        eng::Preferences::setInt("FreeMode", 1);
    }
    // The file changes while nothing runs, as another run would change it.
    ASSERT_TRUE(eng::AtomicFile::write(eng::Preferences::filePath(), R"({"FreeMode": 2})"));
    // A store kept in memory would still answer 1; only a fresh read of the file gives 2.
    EXPECT_EQ(eng::Preferences::getInt("FreeMode"), 2);
    ProcessServices tidy({.echoLog = false});  // takes the store just read with it
}

TEST(ProcessServices, AStartRemovesTheTemporaryFileOfASaveKilledMidWrite) {
    eng::TempDirectory dir;
    const auto save = dir / "SavedGame.json";
    ASSERT_TRUE(eng::AtomicFile::write(save, "the last whole save"));
    // The limits and the signal setting are made in a child process, so the test program keeps its
    // own. The default action is needed: were the signal ignored, the write would just fail and
    // the child would exit normally.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed by the file size limit in the middle of writing the temporary file.
        rlimit none{0, 0}, tiny{16, 16};
        ::setrlimit(RLIMIT_CORE, &none);
        ::setrlimit(RLIMIT_FSIZE, &tiny);
        ::signal(SIGXFSZ, SIG_DFL);
        // At most 16 of the 4096 bytes fit before the signal arrives, so the temporary file stays
        // behind and the finished save is not replaced.
        eng::AtomicFile::write(save, std::string(4096, 'n'));
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Makes sure the child died from the size limit and not in some other way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    const auto temporaryFiles = [&] {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            count += entry.path().filename().string().find(".tmp-") != std::string::npos;
        return count;
    };
    // Without a leftover at this point, the count of 0 after the start would prove nothing.
    ASSERT_EQ(temporaryFiles(), 1);

    ProcessServices services(quietOn(dir));
    EXPECT_EQ(temporaryFiles(), 0);
    EXPECT_EQ(eng::AtomicFile::read(save), "the last whole save");
}

}  // namespace
}  // namespace tj

/*
 * Checks where the game looks for its data, configuration, state and content folders. Environment
 * variables are set through ScopedEnv for a limited scope, and the expected paths are compared
 * with what Paths returns at that moment. A folder set in code comes before the environment, and
 * setting an empty path gives the choice back to the environment or the built-in fallback.
 */
#include "engine/platform/paths.h"

#include <gtest/gtest.h>

#include "engine/platform/temp_directory.h"
#include "tests/support/engine_test.h"
#include "tests/support/scoped_env.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

using PathsTest = tj::test::EngineTest;
using tj::test::ScopedEnv;

// One value for the three variables and the folders expected from it; a null value means that the
// variables are unset.
struct XdgCase {
    const char* xdgValue;  // the same value for XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME
    const char* data;
    const char* config;
    const char* state;
};

// A plain TEST without the engine fixture, because an override of the data folder would move all
// three folders and hide the variables.
TEST(Paths, FollowTheXdgVariablesOrFallBackUnderHome) {
    const XdgCase cases[] = {
        {nullptr, "/home/p/.local/share/tidejump", "/home/p/.config/tidejump",
         "/home/p/.local/state/tidejump"},
        {"/x", "/x/tidejump", "/x/tidejump", "/x/tidejump"},
        // relative and empty values do not count
        {"relative/dir", "/home/p/.local/share/tidejump", "/home/p/.config/tidejump",
         "/home/p/.local/state/tidejump"},
        {"", "/home/p/.local/share/tidejump", "/home/p/.config/tidejump",
         "/home/p/.local/state/tidejump"},
    };
    ScopedEnv home("HOME", "/home/p");
    for (const XdgCase& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.xdgValue);
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgValue);
        ScopedEnv state("XDG_STATE_HOME", c.xdgValue);
        // Streaming a null char pointer is not allowed, so the unset case gets a text of its own.
        SCOPED_TRACE(c.xdgValue ? c.xdgValue : "(unset)");
        EXPECT_EQ(Paths::dataDir(), fs::path(c.data));
        EXPECT_EQ(Paths::configDir(), fs::path(c.config));
        EXPECT_EQ(Paths::stateDir(), fs::path(c.state));
    }
}

TEST_F(PathsTest, DataDirOverrideMovesEveryFolderAndIsCreatedOnDemand) {
    TempDirectory dir;
    fs::path target = dir / "player";
    // Joining an empty name adds a trailing slash. A path with one compares unequal to a path
    // without, so the checks below show that it is removed.
    Paths::setDataDirOverride(dir.path() / "player" / "");
    EXPECT_EQ(Paths::dataDir(), target);
    EXPECT_EQ(Paths::configDir(), target);
    EXPECT_EQ(Paths::stateDir(), target);
    EXPECT_EQ(Paths::logFile(), target / "tidejump.log");
    // Asking for the folders has not created anything; persistentDataPath is the call that does.
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(Paths::persistentDataPath(), target.string());
    EXPECT_TRUE(fs::is_directory(target));

    ScopedEnv home("HOME", "/home/p");
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    // The empty path removes the override, and the lookup returns to HOME because XDG_DATA_HOME is
    // unset.
    Paths::setDataDirOverride({});
    EXPECT_EQ(Paths::dataDir(), fs::path("/home/p/.local/share/tidejump"));
}

TEST_F(PathsTest, ContentRootComesFromTheEnvironmentOrIsSet) {
    TempDirectory dir;
    ScopedEnv content("TIDEJUMP_CONTENT", dir.path().c_str());
    Paths::setContentRoot({});
    EXPECT_EQ(Paths::contentRoot(), dir.path());
    // The variable is still set here, so this shows that a root set in code wins.
    Paths::setContentRoot(dir / "other");
    EXPECT_EQ(Paths::contentRoot(), dir / "other");
}

TEST_F(PathsTest, ContentRootIsFoundFromTheExecutable) {
    // Holds for test binaries built in a folder of the source tree (build/, build-NAME/).
    fs::path sourceDir = fs::path(TIDEJUMP_SOURCE_DIR).lexically_normal();
    fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    // A binary at /src/build/tests has /src/build as its folder and /src as the parent, which must
    // equal the source folder as text.
    if (exeDir.parent_path() != sourceDir) GTEST_SKIP() << "built outside the source tree";
    // Without this, a variable from the caller's environment could answer before the search from
    // the executable starts.
    ScopedEnv content("TIDEJUMP_CONTENT", nullptr);
    Paths::setContentRoot({});
    EXPECT_EQ(Paths::contentRoot(), sourceDir / "content");
}

}  // namespace
}  // namespace eng

#include "engine/platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/temp_directory.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

size_t entriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(AtomicFile, ReplacesTheFileAndCreatesItsFolder) {
    TempDirectory dir;
    fs::path file = dir / "sub" / "SavedGame.json";
    ASSERT_TRUE(AtomicFile::write(file, "first"));
    ASSERT_TRUE(AtomicFile::write(file, "second, longer"));
    EXPECT_EQ(AtomicFile::read(file), "second, longer");
    EXPECT_EQ(entriesIn(dir / "sub"), 1u) << "no temporary file may be left behind";
}

TEST(AtomicFile, ReadOfMissingFileOrFolderIsNothing) {
    TempDirectory dir;
    EXPECT_EQ(AtomicFile::read(dir / "missing"), std::nullopt);
    EXPECT_EQ(AtomicFile::read(dir.path()), std::nullopt);
}

TEST(AtomicFile, RenameOntoAFolderFailsAndLeavesNoTemporaryFile) {
    TempDirectory dir;
    fs::create_directory(dir / "target");
    std::string error;
    EXPECT_FALSE(AtomicFile::write(dir / "target", "text", &error));
    EXPECT_NE(error.find("target"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "target"));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, FolderThatIsAFileFailsWithAReason) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "plain", "old"));
    std::string error;
    EXPECT_FALSE(AtomicFile::write(dir / "plain" / "inside.json", "text", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AtomicFile::read(dir / "plain"), "old");
}

// Tries the write as a user who cannot write into the folder. Root may write anywhere, so as
// root the attempt runs in a child process that has become the unprivileged user "nobody".
// True when the write was refused with a reason naming the folder.
bool writeIsRefused(const fs::path& file, const std::string& folderName) {
    auto attempt = [&] {
        std::string error;
        bool written = AtomicFile::write(file, "new", &error);
        return !written && error.find(folderName) != std::string::npos;
    };
    if (::geteuid() != 0) return attempt();
    pid_t child = ::fork();
    if (child == 0) {
        bool refused = ::setgid(65534) == 0 && ::setuid(65534) == 0 && attempt();
        ::_exit(refused ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AtomicFile, ReadOnlyFolderKeepsTheOldFile) {
    TempDirectory dir;
    fs::path folder = dir / "locked";
    ASSERT_TRUE(AtomicFile::write(folder / "preferences.json", "old"));
    fs::permissions(dir.path(),
                    fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    EXPECT_TRUE(writeIsRefused(folder / "preferences.json", "locked"));
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(AtomicFile::read(folder / "preferences.json"), "old");
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(AtomicFile, AFileLargerThanTheCapIsRefusedUnreadWithTheReason) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "five", "12345"));
    std::string error = "stale";
    EXPECT_EQ(AtomicFile::read(dir / "five", 5, &error), "12345");
    EXPECT_EQ(error, "");
    EXPECT_EQ(AtomicFile::read(dir / "five", 4, &error), std::nullopt);
    EXPECT_EQ(error, "cannot be read: it is larger than 4 bytes");
    std::ofstream(dir / "huge");
    fs::resize_file(dir / "huge", std::uintmax_t{500} << 20);  // sparse: takes no room
    EXPECT_EQ(AtomicFile::read(dir / "huge", std::uintmax_t{4} << 20, &error), std::nullopt);
    EXPECT_EQ(error, "cannot be read: it is larger than 4 MB");
    EXPECT_EQ(AtomicFile::read(dir / "missing", 4, &error), std::nullopt);
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace eng

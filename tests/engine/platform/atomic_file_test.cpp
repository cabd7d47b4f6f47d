/*
 * Exercises atomic writes, reads that tell a missing file from an unreadable one, and the removal
 * of abandoned temporary files, on a real file system. The tests build their files, links, FIFOs
 * and permissions in a fresh TempDirectory, call AtomicFile and then inspect both the result and
 * the folder. Counting folder entries shows whether a temporary file stayed behind. Permission
 * checks run through a helper for an unprivileged user, and permissions are opened again before
 * the test reads the result as itself.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/temp_directory.h"
#include "tests/support/unprivileged_user.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// The empty braces become the end iterator. Hidden names are counted too, which matters because
// temporary files start with a dot; a missing folder throws.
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
    // A file cannot be renamed over a folder, so the failure comes late, when the temporary file
    // already exists and has to be removed.
    EXPECT_FALSE(AtomicFile::write(dir / "target", "text", &error));
    EXPECT_NE(error.find("target"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "target"));
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, FolderThatIsAFileFailsWithAReason) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "plain", "old"));
    std::string error;
    // The parent of the new file is itself a file, so the folder cannot be created and the write
    // must fail without touching it.
    EXPECT_FALSE(AtomicFile::write(dir / "plain" / "inside.json", "text", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AtomicFile::read(dir / "plain"), "old");
}

// Tries the write as a user who cannot write into the folder. True when the write was refused
// with a reason naming the folder.
bool writeIsRefused(const fs::path& file, const std::string& folderName) {
    // Root ignores the write permission of folders, so a test run as root would see the write
    // succeed without this change of user.
    return tj::test::holdsForAnUnprivilegedUser([&] {
        std::string error;
        bool written = AtomicFile::write(file, "new", &error);
        return !written && error.find(folderName) != std::string::npos;
    });
}

TEST(AtomicFile, ReadOnlyFolderKeepsTheOldFile) {
    TempDirectory dir;
    fs::path folder = dir / "locked";
    ASSERT_TRUE(AtomicFile::write(folder / "preferences.json", "old"));
    // The outer folder must stay open to other users for reading and passing through; otherwise
    // the refusal would come from here and not from the locked folder.
    fs::permissions(dir.path(),
                    fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    EXPECT_TRUE(writeIsRefused(folder / "preferences.json", "locked"));
    // Write permission is given back so that the folder can be emptied when the test ends.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(AtomicFile::read(folder / "preferences.json"), "old");
    EXPECT_EQ(entriesIn(folder), 1u);
}

using Status = AtomicFile::ReadResult::Status;

TEST(AtomicFile, ReadTellsMissingFromReadFromUnreadable) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "file", "text"));
    fs::create_directory(dir / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // hang the test here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir / "device");
    fs::create_symlink("/proc/self/mem", dir / "memory");  // reading its first page fails
    fs::create_symlink(dir / "nothing", dir / "dangling");
    struct Case {
        const char* name;
        Status status;
        const char* textOrReason;
    };
    // Missing means that nothing exists at the path, including a link to nothing. A path that
    // leads through a regular file is Unreadable instead, so a caller does not mistake it for a
    // first start.
    const Case cases[] = {
        {"file", Status::Read, "text"},
        {"missing", Status::Missing, ""},
        {"missing-folder/file", Status::Missing, ""},
        {"dangling", Status::Missing, ""},
        {"folder", Status::Unreadable, "it is a folder"},
        {"fifo", Status::Unreadable, "it is a FIFO"},  // at once: no writer is waited for
        {"device", Status::Unreadable, "it is a character device"},
        {"memory", Status::Unreadable, "Input/output error"},
        {"file/inside", Status::Unreadable, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtomicFile::ReadResult result = AtomicFile::readFile(dir / c.name);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(c.status == Status::Read ? result.text : result.reason, c.textOrReason);
        // read() folds Missing and Unreadable into the same empty result; only readFile keeps them
        // apart.
        EXPECT_EQ(AtomicFile::read(dir / c.name).has_value(), c.status == Status::Read);
    }
}

TEST(AtomicFile, AFileOrFolderWithoutPermissionIsUnreadableNotMissing) {
    TempDirectory dir;
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    ASSERT_TRUE(AtomicFile::write(dir / "open" / "locked.json", "progress"));
    ASSERT_TRUE(AtomicFile::write(dir / "closed" / "inside.json", "progress"));
    fs::permissions(dir / "open",
                    fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Permissions are taken away only after both files are written. One case locks the file
    // itself, the other its folder, where even looking up the name is denied.
    fs::permissions(dir / "open" / "locked.json", fs::perms::none);
    fs::permissions(dir / "closed", fs::perms::none);

    EXPECT_TRUE(tj::test::holdsForAnUnprivilegedUser([&] {
        auto denied = [](const AtomicFile::ReadResult& r) {
            return r.status == Status::Unreadable && r.reason == "Permission denied";
        };
        // The third check shows that a name absent from a folder the user may search is still
        // Missing, so the denial is not reported for everything.
        return denied(AtomicFile::readFile(dir / "open" / "locked.json")) &&
               denied(AtomicFile::readFile(dir / "closed" / "inside.json")) &&
               AtomicFile::readFile(dir / "open" / "missing.json").status == Status::Missing;
    }));
    fs::permissions(dir / "closed", fs::perms::owner_all);
    fs::permissions(dir / "open" / "locked.json", fs::perms::owner_read);
    EXPECT_EQ(AtomicFile::read(dir / "open" / "locked.json"), "progress");
}

TEST(AtomicFile, WriteFollowsLinksAndRefusesWhatIsNoRegularFile) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "real" / "save.json", "old"));
    fs::create_symlink(dir / "real" / "save.json", dir / "link");
    // A relative link target is resolved from the folder of the link, not from the working
    // directory, so the text must land in real/new.json.
    fs::create_symlink("real/new.json", dir / "dangling");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", dir / "device");
    struct Case {
        const char* name;
        const char* refusal;  // empty: written
        const char* lands;    // where the text is afterwards
        fs::file_type left;   // what the path itself is afterwards
    };
    // For links the target is replaced and the link stays a link. Replacing the path itself would
    // turn the link, the FIFO or the device link into a regular file.
    const Case cases[] = {
        {"link", "", "real/save.json", fs::file_type::symlink},
        {"dangling", "", "real/new.json", fs::file_type::symlink},
        {"fifo", "is a FIFO, not a regular file", "", fs::file_type::fifo},
        {"device", "is a character device, not a regular file", "", fs::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        bool written = AtomicFile::write(dir / c.name, "new", &error);
        EXPECT_EQ(written, c.refusal[0] == '\0') << error;
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        if (written) {
            EXPECT_EQ(AtomicFile::read(dir / c.lands), "new");
        }
        // symlink_status looks at the link itself; status would follow it and report the type of
        // its target.
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), c.left);
    }
    EXPECT_EQ(fs::read_symlink(dir / "device"), "/dev/null");
    // The two entries are save.json and new.json, created through the dangling link.
    EXPECT_EQ(entriesIn(dir / "real"), 2u) << "no temporary file may be left behind";
}

TEST(AtomicFile, AReplacedFileKeepsItsModeAndStaysReadableForItsOwner) {
    TempDirectory dir;
    const fs::path file = dir / "preferences.json";
    // The old mode is kept and owner read and write are added: 0000 becomes 0600, 0440 becomes
    // 0640, and 0604 stays as it is.
    const std::pair<fs::perms, fs::perms> cases[] = {
        {fs::perms::none, fs::perms::owner_read | fs::perms::owner_write},
        {fs::perms::owner_read | fs::perms::group_read,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read},
        {fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read,
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read},
    };
    for (const auto& [before, after] : cases) {
        ASSERT_TRUE(AtomicFile::write(file, "old"));
        fs::permissions(file, before);
        ASSERT_TRUE(AtomicFile::write(file, "new"));
        EXPECT_EQ(fs::status(file).permissions(), after) << static_cast<int>(before);
    }
}

TEST(AtomicFile, OnlyAbandonedTemporaryFilesAreRemovedAsLeftovers) {
    TempDirectory dir;
    // A leftover is a dot, a file name, ".tmp-" and exactly six letters or digits at the end.
    const char* leftovers[] = {".SavedGame.json.tmp-Ab12Cd", ".preferences.json.tmp-XYZ123"};
    // Each name misses one condition: no temporary name at all, five characters instead of six, no
    // leading dot, no file name before ".tmp-", text after the six characters, and a lock held by
    // someone else.
    const char* others[] = {
        "SavedGame.json", ".SavedGame.json.tmp-Ab12C",      "SavedGame.json.tmp-Ab12Cd",
        ".tmp-Ab12Cd",    ".SavedGame.json.tmp-Ab12Cd.old", ".busy.json.tmp-Qw12Er"};
    for (const char* name : leftovers) ASSERT_TRUE(AtomicFile::write(dir / name, "half"));
    for (const char* name : others) ASSERT_TRUE(AtomicFile::write(dir / name, "keep"));
    // The folder and the link fit the name pattern, so only their type protects them.
    fs::create_directory(dir / ".folder.tmp-Ab12Cd");
    fs::create_symlink(dir / "SavedGame.json", dir / ".link.tmp-Ab12Cd");
    // A write of another run of the game that is still going on holds its lock.
    int busy = ::open((dir / ".busy.json.tmp-Qw12Er").c_str(), O_RDONLY | O_CLOEXEC);
    // flock belongs to the open file description, so this lock also blocks a second open of the
    // file in the same process.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    // Must run before busy is closed, because closing it releases the lock and would make the
    // sixth name a leftover.
    EXPECT_EQ(AtomicFile::removeLeftovers(dir.path()), 2);
    ::close(busy);
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    for (const char* name : others) EXPECT_EQ(AtomicFile::read(dir / name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(dir / ".folder.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::is_symlink(dir / ".link.tmp-Ab12Cd"));
    EXPECT_EQ(AtomicFile::removeLeftovers(dir / "missing"), 0);
}

TEST(AtomicFile, AFileLargerThanTheCapIsUnreadableAndClosedUnread) {
    TempDirectory dir;
    ASSERT_TRUE(AtomicFile::write(dir / "five", "12345"));
    // The temporary stream closes at the end of this statement, so it does not count among the
    // descriptors below.
    std::ofstream(dir / "huge");
    fs::resize_file(dir / "huge", std::uintmax_t{500} << 20);  // sparse: takes no room
    // Listing the folder opens a descriptor of its own, but it does so in both counts and cancels
    // out.
    const size_t descriptors = entriesIn("/proc/self/fd");
    struct Case {
        const char* name;
        std::uintmax_t cap;
        Status status;
        const char* textOrReason;
    };
    // The cap is inclusive: five bytes pass a cap of 5 and fail a cap of 4. The reason names the
    // cap, as 4 MB when it is 4 << 20.
    const Case cases[] = {
        {"five", 5, Status::Read, "12345"},
        {"five", 4, Status::Unreadable, "it is larger than 4 bytes"},
        {"huge", std::uintmax_t{4} << 20, Status::Unreadable, "it is larger than 4 MB"},
        {"missing", 4, Status::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cap));
        AtomicFile::ReadResult result = AtomicFile::readFile(dir / c.name, c.cap);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(c.status == Status::Read ? result.text : result.reason, c.textOrReason);
    }
    EXPECT_EQ(entriesIn("/proc/self/fd"), descriptors) << "a refused file is closed again";

    // The old text shows that a successful read clears the error instead of leaving it as it was.
    std::string error = "stale";
    EXPECT_EQ(AtomicFile::read(dir / "five", 5, &error), "12345");
    EXPECT_EQ(error, "");
    EXPECT_EQ(AtomicFile::read(dir / "five", 4, &error), std::nullopt);
    EXPECT_EQ(error, "cannot be read: it is larger than 4 bytes");
    EXPECT_EQ(AtomicFile::read(dir / "huge", std::uintmax_t{4} << 20, &error), std::nullopt);
    EXPECT_EQ(error, "cannot be read: it is larger than 4 MB");
    EXPECT_EQ(AtomicFile::read(dir / "missing", 4, &error), std::nullopt);
    // A missing file gets the bare message; a reason follows the colon only when the file is
    // unreadable.
    EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace eng

#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // the XXXXXX of mkostemp
constexpr int kMaxLinkHops = 40;             // as the kernel allows

bool fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

std::string describe(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// "4 MB" for a cap of whole megabytes, else the bytes.
std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1 << 20;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

std::string tooLarge(std::uintmax_t maxBytes) { return "it is larger than " + sizeText(maxBytes); }

// A replaced file keeps its permissions, but its owner can always read and write it again: a
// file that nobody may read would be lost to the game for good. A new one gets rw-r--r--.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return (info.st_mode & 07777) | S_IRUSR | S_IWUSR;
    }
    return 0644;
}

// Makes the rename itself durable; failure here does not undo the write, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The path a chain of symbolic links at the path ends in; the path itself when it is no link.
std::filesystem::path followLinks(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) break;
        std::filesystem::path target = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Where a write goes, decided by what is at the path now.
struct Target {
    enum class Kind { File, Stream, Refused };
    Kind kind;
    std::filesystem::path path;  // for a file: after the links, the one to replace or create
    std::string reason;          // when refused
};

Target targetOf(const std::filesystem::path& path, bool streamsAllowed) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return {Target::Kind::File, followLinks(path), ""};
        return {Target::Kind::Refused, path, describe("cannot reach", path)};
    }
    if (S_ISREG(info.st_mode)) return {Target::Kind::File, followLinks(path), ""};
    if (streamsAllowed && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        return {Target::Kind::Stream, path, ""};
    }
    return {Target::Kind::Refused, path,
            path.string() + " is " + kindOf(info.st_mode) +
                ", not a regular file; it is left as it is"};
}

// Temporary file, flush, rename. The temporary file is locked until it has its final name, so
// that removeLeftovers() in another run of the game never takes a write that is still going on.
bool replaceFile(const std::filesystem::path& path, std::string_view text, std::string* error) {
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

    // Built up with append: GCC 12 at -O3 misreads a chain of string additions here (-Wrestrict).
    std::string leaf = ".";
    leaf.append(path.filename().string()).append(kTempMark).append("XXXXXX");
    std::string tempName = (folder / leaf).string();
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, describe("cannot create a temporary file in", folder));

    std::string reason;
    if (::flock(fd, LOCK_EX) != 0) reason = describe("cannot lock", tempName);
    if (reason.empty() && ::fchmod(fd, modeFor(path)) != 0) {
        reason = describe("cannot set permissions of", tempName);
    }
    if (reason.empty() && !writeAll(fd, text)) reason = describe("cannot write", tempName);
    if (reason.empty() && ::fsync(fd) != 0) reason = describe("cannot flush", tempName);
    if (reason.empty() && ::rename(tempName.c_str(), path.c_str()) != 0) {
        reason = describe("cannot replace", path);
    }
    ::close(fd);
    if (!reason.empty()) {
        ::unlink(tempName.c_str());
        return fail(error, reason);
    }
    syncFolder(folder);
    return true;
}

// Straight to a FIFO or a device, which have no folder to put a temporary file in.
bool writeStream(const std::filesystem::path& path, std::string_view text, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(error, describe("cannot open", path));
    bool written = writeAll(fd, text);
    std::string reason = written ? "" : describe("cannot write to", path);
    if (::close(fd) != 0 && written) reason = describe("cannot close", path);
    return reason.empty() || fail(error, reason);
}

bool writeTo(const Target& target, std::string_view text, std::string* error) {
    switch (target.kind) {
        case Target::Kind::File:
            return replaceFile(target.path, text, error);
        case Target::Kind::Stream:
            return writeStream(target.path, text, error);
        case Target::Kind::Refused:
            break;
    }
    return fail(error, target.reason);
}

AtomicFile::ReadResult unreadable(std::string reason) {
    return {AtomicFile::ReadResult::Status::Unreadable, "", std::move(reason)};
}

// ".NAME.tmp-XXXXXX", as replaceFile() names its temporary files.
bool isTemporaryName(const std::string& name) {
    if (name.size() < 2 + kTempMark.size() + kTempRandomChars || name[0] != '.') return false;
    std::size_t mark = name.size() - kTempRandomChars - kTempMark.size();
    return name.compare(mark, kTempMark.size(), kTempMark) == 0 &&
           std::all_of(name.end() - kTempRandomChars, name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Removes the file unless a write still holds its lock.
bool removeIfAbandoned(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(file.c_str()) == 0;
    ::close(fd);
    return removed;
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& path, std::string_view text,
                       std::string* error) {
    if (path.empty() || !path.has_filename()) return fail(error, "no file name given");
    return writeTo(targetOf(path, false), text, error);
}

bool AtomicFile::writeOutput(const std::filesystem::path& path, std::string_view text,
                             std::string* error) {
    if (path == "-") {
        return writeAll(STDOUT_FILENO, text) ||
               fail(error, std::string("cannot write to standard output: ") + std::strerror(errno));
    }
    if (path.empty() || !path.has_filename()) return fail(error, "no file name given");
    return writeTo(targetOf(path, true), text, error);
}

AtomicFile::ReadResult AtomicFile::readFile(const std::filesystem::path& path,
                                            std::uintmax_t maxBytes) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno == ENOENT ? ReadResult{} : unreadable(std::strerror(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        std::string reason = "it is " + kindOf(info.st_mode);
        ::close(fd);
        return unreadable(reason);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return unreadable(tooLarge(maxBytes));
    }
    ReadResult result{ReadResult::Status::Read, "", ""};
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            std::string reason = std::strerror(errno);
            ::close(fd);
            return unreadable(reason);
        }
        if (got == 0) break;
        result.text.append(buffer, static_cast<size_t>(got));
        if (result.text.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            return unreadable(tooLarge(maxBytes));
        }
    }
    ::close(fd);
    return result;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path,
                                            std::uintmax_t maxBytes, std::string* error) {
    ReadResult result = readFile(path, maxBytes);
    if (result.status == ReadResult::Status::Read) {
        if (error) error->clear();
        return std::move(result.text);
    }
    if (error) {
        *error = "cannot be read";
        if (result.status == ReadResult::Status::Unreadable) *error += ": " + result.reason;
    }
    return std::nullopt;
}

int AtomicFile::removeLeftovers(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        std::error_code typeError;
        if (entry.symlink_status(typeError).type() != std::filesystem::file_type::regular) {
            continue;
        }
        if (isTemporaryName(entry.path().filename().string()) && removeIfAbandoned(entry.path())) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace eng

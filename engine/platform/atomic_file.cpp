#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace eng {

namespace {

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

// "4 MB" for a cap of whole megabytes, else the bytes.
std::string sizeText(std::uintmax_t bytes) {
    constexpr std::uintmax_t kMegabyte = 1 << 20;
    if (bytes >= kMegabyte && bytes % kMegabyte == 0)
        return std::to_string(bytes / kMegabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

// A replaced file keeps its permissions; a new one gets the usual rw-r--r--.
mode_t modeFor(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    return 0644;
}

// Makes the rename itself durable; failure here does not undo the write, so it is not reported.
void syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool AtomicFile::write(const std::filesystem::path& path, std::string_view text,
                       std::string* error) {
    if (path.empty() || !path.has_filename()) return fail(error, "no file name given");
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail(error, "cannot create folder " + folder.string() + ": " + ec.message());

    std::string tempName = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, describe("cannot create a temporary file in", folder));

    std::string reason;
    if (::fchmod(fd, modeFor(path)) != 0) reason = describe("cannot set permissions of", tempName);
    if (reason.empty() && !writeAll(fd, text)) reason = describe("cannot write", tempName);
    if (reason.empty() && ::fsync(fd) != 0) reason = describe("cannot flush", tempName);
    if (::close(fd) != 0 && reason.empty()) reason = describe("cannot close", tempName);
    if (reason.empty() && ::rename(tempName.c_str(), path.c_str()) != 0) {
        reason = describe("cannot replace", path);
    }
    if (!reason.empty()) {
        ::unlink(tempName.c_str());
        return fail(error, reason);
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
    return read(path, UINTMAX_MAX);
}

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path,
                                            std::uintmax_t maxBytes, std::string* error) {
    if (error) *error = "cannot be read";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        if (error) *error = "cannot be read: it is larger than " + sizeText(maxBytes);
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        content.append(buffer, static_cast<size_t>(got));
        if (content.size() > maxBytes) {  // it grew while being read
            ::close(fd);
            if (error) *error = "cannot be read: it is larger than " + sizeText(maxBytes);
            return std::nullopt;
        }
    }
    if (error) error->clear();
    ::close(fd);
    return content;
}

}  // namespace eng

#include "engine/platform/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace eng {

namespace {

std::vector<Analytics::Event>& recordedEvents() {
    static std::vector<Analytics::Event> events;
    return events;
}

/// Now as ISO-8601 UTC with milliseconds, e.g. "2024-05-01T12:34:56.789Z".
std::string utcTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char withMillis[48];
    std::snprintf(withMillis, sizeof withMillis, "%s.%03dZ", text, static_cast<int>(millis));
    return withMillis;
}

std::string eventLine(std::string_view name, const std::map<std::string, std::string>& values) {
    nlohmann::json line = {
        {"event", std::string(name)}, {"values", nlohmann::json(values)}, {"time", utcTimestamp()}};
    // dump() without indent escapes newlines, so one event is always one line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::uintmax_t& fileLimit() {
    static std::uintmax_t limit = Analytics::kDefaultFileLimit;
    return limit;
}

int openForAppending(const std::filesystem::path& path) {
    // O_NONBLOCK: a FIFO in the file's place is refused instead of waiting for a reader.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
}

// The full file becomes the one earlier file (replacing the one before), so the events never
// take more than twice the limit.
int rotated(int fd, const std::filesystem::path& path) {
    ::close(fd);
    std::filesystem::path earlier = path;
    earlier += ".1";
    ::rename(path.c_str(), earlier.c_str());
    return openForAppending(path);
}

// One write() on a file opened for appending, so a line is never split or interleaved.
bool appendLine(const std::filesystem::path& path, const std::string& line, std::string& reason) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    int fd = openForAppending(path);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0 && info.st_size > 0 &&
        static_cast<std::uintmax_t>(info.st_size) + line.size() > fileLimit()) {
        fd = rotated(fd, path);
    }
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    ssize_t written;
    do {
        written = ::write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written != static_cast<ssize_t>(line.size())) {
        reason = written < 0 ? std::strerror(errno) : "short write";
    }
    ::close(fd);
    return reason.empty();
}

}  // namespace

void Analytics::customEvent(std::string_view name,
                            const std::map<std::string, std::string>& values) {
    recordedEvents().push_back({std::string(name), values});
    std::string reason;
    if (!appendLine(filePath(), eventLine(name, values), reason)) {
        Log::warning("Cannot append to " + filePath().string() + ": " + reason);
    }
}

const std::vector<Analytics::Event>& Analytics::recorded() { return recordedEvents(); }

void Analytics::clearRecorded() { recordedEvents().clear(); }

std::filesystem::path Analytics::filePath() { return Paths::dataDir() / "analytics.jsonl"; }

void Analytics::setFileLimit(std::uintmax_t bytes) { fileLimit() = bytes; }

void Analytics::reset() {
    clearRecorded();
    fileLimit() = kDefaultFileLimit;
}

}  // namespace eng

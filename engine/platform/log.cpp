/*
 * Sends each log line to standard error, to an optional size-limited file and to the live
 * captures, and counts it by level. One LogState holds all of this behind one mutex. Log::write()
 * formats the line, takes the lock and serves every destination under it; writeToFile() adds the
 * time and rotates the file when needed. The mutex is not recursive, so nothing that runs with it
 * held may call a Log method.
 */
#include "engine/platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    // Owned here; -1 means that no file is open, and lines then skip the file.
    int fileDescriptor = -1;
    std::filesystem::path filePath;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileLimit = Log::kDefaultFileLimit;
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array as well as a
    // case in levelName().
    std::array<int, 3> counts{};
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState instance;
    return instance;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

// One write call per line (retried only for partial writes) so that lines from the game and
// from other processes sharing the terminal or file never interleave mid-line.
void writeWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal that interrupts the call before anything is written is no failure, so the
            // same bytes are tried again. On other errors the rest of the line is dropped; logging
            // the error from here would wait on the lock the caller holds.
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

std::string formatLine(LogLevel level, std::string_view text) {
    std::string line;
    // The longest frame is "[warning] " plus the newline, 11 characters, so 12 spare ones avoid a
    // second allocation.
    line.reserve(text.size() + 12);
    line += '[';
    line += levelName(level);
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

// "2025-01-31T23:59:58.123Z ": the time of a file line in UTC, to the millisecond.
std::string timeStamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps just the part within the second: 1700000000123 ms gives 123.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

int openForAppending(const std::filesystem::path& path) {
    // O_APPEND puts each write at the current end of the file, even when another process has added
    // to it. O_CLOEXEC keeps the descriptor out of programs the game starts, such as the browser.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

std::uintmax_t sizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uintmax_t>(info.st_size) : 0;
}

// The full file becomes the one earlier file (replacing the one before) and a new file starts,
// so the log never takes more than twice its limit. Called with the state locked.
void rotate(LogState& s) {
    ::close(s.fileDescriptor);
    std::filesystem::path earlier = s.filePath;
    earlier += ".1";
    ::rename(s.filePath.c_str(), earlier.c_str());
    s.fileDescriptor = openForAppending(s.filePath);
    // The size is read back and not assumed to be zero: if the rename failed, this is the same
    // file again with its old contents. If opening failed, the descriptor stays negative and later
    // lines skip the file.
    s.fileBytes = s.fileDescriptor >= 0 ? sizeOf(s.fileDescriptor) : 0;
}

void writeToFile(LogState& s, std::string_view line) {
    std::string stamped = timeStamp();
    stamped += line;
    // The stamp counts too: with a limit of 100 and 80 bytes in the file, "[info] hi" is 10 bytes
    // with its newline and 35 with the stamp, and 115 is over, so the file rotates first. An empty
    // file takes even a line longer than the limit, since rotating it would gain nothing.
    if (s.fileBytes > 0 && s.fileBytes + stamped.size() > s.fileLimit) rotate(s);
    if (s.fileDescriptor < 0) return;
    writeWhole(s.fileDescriptor, stamped);
    s.fileBytes += stamped.size();
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::string line = formatLine(level, text);
    // Held across all destinations, so that lines from several threads appear in the same order in
    // each of them.
    std::lock_guard lock(s.mutex);
    s.counts[static_cast<size_t>(level)]++;
    if (s.echo) writeWhole(STDERR_FILENO, line);
    if (s.fileDescriptor >= 0) writeToFile(s, line);
    for (LogCapture* capture : s.captures) {
        // Captures get the bare text, without the level tag or the time, so tests can compare
        // messages directly.
        capture->entries_.push_back({level, std::string(text)});
    }
}

void Log::setFile(const std::filesystem::path& path) {
    LogState& s = state();
    // Kept until the lock is released, because warning() takes the same mutex and would otherwise
    // deadlock.
    std::string problem;
    {
        std::lock_guard lock(s.mutex);
        if (s.fileDescriptor >= 0) ::close(s.fileDescriptor);
        s.fileDescriptor = -1;
        s.filePath = path;
        s.fileBytes = 0;
        if (path.empty()) return;
        std::error_code ec;
        // An error here is not examined, as a folder that could not be created makes the open
        // below fail, and that is reported.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        s.fileDescriptor = openForAppending(path);
        if (s.fileDescriptor < 0) problem = std::strerror(errno);
        // Earlier runs' lines count towards the limit.
        if (s.fileDescriptor >= 0) s.fileBytes = sizeOf(s.fileDescriptor);
    }
    if (!problem.empty()) warning("Cannot open the log file " + path.string() + ": " + problem);
}

void Log::setEcho(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

int Log::count(LogLevel level) {
    std::lock_guard lock(state().mutex);
    return state().counts[static_cast<size_t>(level)];
}

void Log::setFileLimit(std::uintmax_t bytes) {
    std::lock_guard lock(state().mutex);
    state().fileLimit = bytes;
}

void Log::reset() {
    // Done before locking, since setFile() locks for itself. The empty path closes the file and
    // opens none.
    setFile({});
    std::lock_guard lock(state().mutex);
    state().echo = true;
    state().fileLimit = kDefaultFileLimit;
    state().counts = {};
}

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    // The log keeps a plain pointer to this object, which is why captures cannot be copied and the
    // destructor must remove it.
    state().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    auto& captures = state().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::contains(std::string_view text, LogLevel level) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.level == level && entry.text.find(text) != std::string::npos;
    });
}

int LogCapture::count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const Entry& entry) { return entry.level == level; }));
}

}  // namespace eng

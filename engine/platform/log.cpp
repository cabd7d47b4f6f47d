#include "engine/platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <system_error>

namespace eng {

namespace {

struct LogState {
    std::mutex mutex;
    bool echo = true;
    int fileDescriptor = -1;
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
            if (errno == EINTR) continue;
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

std::string formatLine(LogLevel level, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += levelName(level);
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

}  // namespace

void Log::info(std::string_view text) { write(LogLevel::Info, text); }
void Log::warning(std::string_view text) { write(LogLevel::Warning, text); }
void Log::error(std::string_view text) { write(LogLevel::Error, text); }

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::string line = formatLine(level, text);
    std::lock_guard lock(s.mutex);
    s.counts[static_cast<size_t>(level)]++;
    if (s.echo) writeWhole(STDERR_FILENO, line);
    if (s.fileDescriptor >= 0) writeWhole(s.fileDescriptor, line);
    for (LogCapture* capture : s.captures) {
        capture->entries_.push_back({level, std::string(text)});
    }
}

void Log::setFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::string problem;
    {
        std::lock_guard lock(s.mutex);
        if (s.fileDescriptor >= 0) ::close(s.fileDescriptor);
        s.fileDescriptor = -1;
        if (path.empty()) return;
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        s.fileDescriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (s.fileDescriptor < 0) problem = std::strerror(errno);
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

void Log::reset() {
    setFile({});
    std::lock_guard lock(state().mutex);
    state().echo = true;
    state().counts = {};
}

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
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

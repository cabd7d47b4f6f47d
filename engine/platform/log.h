#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

/// The game's log: every line goes to standard error and, once a file is set, to the log file.
/// Lines in the file start with their time (ISO 8601, UTC, to the millisecond). The file is
/// appended to across runs and kept bounded: once it reaches its limit it becomes NAME.1
/// (replacing the one before) and a new file starts.
class Log {
  public:
    /// The size at which the log file is rotated, bytes.
    static constexpr std::uintmax_t kDefaultFileLimit = 4 * 1024 * 1024;

    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    static void write(LogLevel level, std::string_view text);

    /// Appends lines to this file from now on (its folder is created).
    static void setFile(const std::filesystem::path& path);
    /// Rotates the log file when a line would take it past this many bytes.
    static void setFileLimit(std::uintmax_t bytes);
    /// Turns the copy to standard error on or off (tests turn it off).
    static void setEcho(bool on);
    /// Lines written at this level since the start of the run (or the last reset()).
    static int count(LogLevel level);
    /// Back to the start-up state: no log file, the copy to standard error on, the default file
    /// limit, the counts at zero. Captures that are alive keep recording.
    static void reset();
};

/// Records every log line written while it is alive; for tests.
class LogCapture {
  public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    /// True when a line at this level contains the text.
    bool contains(std::string_view text, LogLevel level = LogLevel::Info) const;
    int count(LogLevel level) const;
    void clear() { entries_.clear(); }

  private:
    friend class Log;
    std::vector<Entry> entries_;
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The analytics service: custom events with a dictionary of values, appended one JSON object a
/// line to <data dir>/analytics.jsonl:
///   {"event": NAME, "values": {KEY: VALUE, ...}, "time": "2024-05-01T12:34:56.789Z"}
/// The file is kept bounded as the log is: once a line would take it past its limit it becomes
/// NAME.1 (replacing the one before) and a new file starts.
class Analytics {
  public:
    /// The size at which the events file is rotated, bytes.
    static constexpr std::uintmax_t kDefaultFileLimit = 4 * 1024 * 1024;

    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };

    /// Records the event and appends its line to the events file (a warning if that fails).
    static void customEvent(std::string_view name,
                            const std::map<std::string, std::string>& values);
    /// The events sent in this run, oldest first; for tests.
    static const std::vector<Event>& recorded();
    static void clearRecorded();
    /// The file the events are appended to.
    static std::filesystem::path filePath();
    /// Rotates the events file when a line would take it past this many bytes.
    static void setFileLimit(std::uintmax_t bytes);
    /// Back to the start-up state: no recorded events, the default file limit.
    static void reset();
};

}  // namespace eng

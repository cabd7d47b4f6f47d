#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

/// The analytics service: custom events with a dictionary of values, appended one JSON object a
/// line to <data dir>/analytics.jsonl:
///   {"event": NAME, "values": {KEY: VALUE, ...}, "time": "2024-05-01T12:34:56.789Z"}
class Analytics {
  public:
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
};

}  // namespace eng

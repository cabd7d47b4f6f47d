#pragma once
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "engine/platform/atomic_file.h"

namespace tj::test {

/// The time a log file line starts with: ISO 8601 in UTC, to the millisecond, and a space.
inline const std::regex& logTimePattern() {
    static const std::regex pattern(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z )");
    return pattern;
}

/// The text of a log file with the time taken off the start of every line. A line without a
/// well-formed time keeps "<no time> " in its place, so that a comparison shows it.
inline std::string logWithoutTimes(const std::filesystem::path& file) {
    std::istringstream lines(eng::AtomicFile::read(file).value_or(""));
    std::string out, line;
    while (std::getline(lines, line)) {
        std::smatch time;
        if (std::regex_search(line, time, logTimePattern())) {
            out += time.suffix().str();
        } else {
            out += "<no time> " + line;
        }
        out += '\n';
    }
    return out;
}

}  // namespace tj::test

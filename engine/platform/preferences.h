#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// The preference store: integers by string key, kept between runs in
/// <config dir>/preferences.json (a JSON object of integers).
///
/// Every change is queued for writing at once (atomically, on the background writer's thread, so
/// the frame never waits for the disk), and nothing is lost when the game stops without saving;
/// save() and flush() exist for callers that want an explicit write-out and for retrying after a
/// failed write. The file is read on first use and again whenever the config folder changes (see
/// Paths::setDataDirOverride), after the writes on their way. A damaged file is reported as a
/// warning and the store starts empty. A file that is there but cannot be read (no permission,
/// a folder in its place, an I/O error, more than 4 MB) is reported once and left alone: the store
/// starts empty and nothing is written over the file until it is read again.
class Preferences {
  public:
    /// The stored value, or defaultValue when the key has never been written.
    static int getInt(std::string_view key, int defaultValue = 0);
    /// Stores the value and queues the file for writing.
    static void setInt(std::string_view key, int value);
    static bool hasKey(std::string_view key);
    /// Removes the key and queues the file for writing.
    static void deleteKey(std::string_view key);
    /// Removes every key and queues the file for writing.
    static void deleteAll();
    /// Writes the file and waits for the disk; false if it could not be written (with a warning)
    /// or is left alone because it could not be read.
    static bool save();
    /// Waits for the writes on their way and writes the file again if the last one failed;
    /// called at shutdown.
    static void flush();
    /// Forgets the values in memory and reads the file again.
    static void reload();
    /// Back to the start-up state: the values in memory are forgotten without being written, and
    /// the file is read on next use.
    static void reset();
    /// The file the store reads and writes.
    static std::filesystem::path filePath();

    using Values = std::map<std::string, int, std::less<>>;
    /// The values of the file's text, or nothing (with the reason) when it is not a JSON object
    /// of 32-bit integers.
    static std::optional<Values> parse(const std::string& text, std::string& reason);
};

}  // namespace eng

#include "engine/platform/preferences.h"

#include <atomic>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/platform/atomic_file.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace eng {

namespace {

using Values = Preferences::Values;

// Far above any real preferences file: a larger one is refused unread and left as it is.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{4} << 20;

struct Store {
    Values values;
    std::filesystem::path loadedFrom;
    bool loaded = false;
    // The file is there but could not be read: it may hold the player's settings, so nothing is
    // written over it while this store lasts.
    bool fileUnreadable = false;
};

Store& store() {
    static Store instance;
    return instance;
}

// The values in memory differ from the file because the last write failed. Set on the writer
// thread, read on the main thread.
std::atomic<bool> g_unsaved{false};

void noteWriteOutcome(bool ok, const std::string& reason) {
    // One warning per run of failures, not one per changed key.
    bool wasUnsaved = g_unsaved.exchange(!ok);
    if (!ok && !wasUnsaved) Log::warning("Cannot write the preferences: " + reason);
}

std::optional<int> asInt(const nlohmann::json& value) {
    if (!value.is_number_integer()) return std::nullopt;
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

void load(Store& s, const std::filesystem::path& path) {
    // A write still on its way belongs in the file before it is read.
    BackgroundFileWriter::flush();
    s.values.clear();
    s.loadedFrom = path;
    s.loaded = true;
    s.fileUnreadable = false;
    g_unsaved = false;
    AtomicFile::ReadResult file = AtomicFile::readFile(path, kMaxFileBytes);
    if (file.status == AtomicFile::ReadResult::Status::Missing) return;
    if (file.status == AtomicFile::ReadResult::Status::Unreadable) {
        s.fileUnreadable = true;
        Log::warning("Cannot read the preferences file " + path.string() + " (" + file.reason +
                     "); using the defaults without saving, so the file stays as it is");
        return;
    }
    std::string reason;
    std::optional<Values> values = Preferences::parse(file.text, reason);
    if (!values) {
        Log::warning("Preferences file " + path.string() + " is damaged (" + reason +
                     "); starting with empty preferences");
        return;
    }
    s.values = std::move(*values);
}

// Queues the values for the file; the writer thread writes them.
void writeOut(const Store& s) {
    if (s.fileUnreadable) return;
    nlohmann::json document(nlohmann::json::value_t::object);
    for (const auto& [key, value] : s.values) document[key] = value;
    std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    BackgroundFileWriter::write(s.loadedFrom, text + "\n", noteWriteOutcome);
}

// Writes the values and waits for the disk; false if they could not be written.
bool writeOutNow(const Store& s) {
    writeOut(s);
    BackgroundFileWriter::flush();
    return !g_unsaved && !s.fileUnreadable;
}

// The store for the current config folder; unsaved values of a previous folder get a last try.
Store& current() {
    Store& s = store();
    std::filesystem::path path = Preferences::filePath();
    if (s.loaded && path == s.loadedFrom) return s;
    if (s.loaded) {
        BackgroundFileWriter::flush();
        if (g_unsaved) writeOut(s);
    }
    load(s, path);
    return s;
}

}  // namespace

std::optional<Preferences::Values> Preferences::parse(const std::string& text,
                                                      std::string& reason) {
    nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        reason = "not valid JSON";
        return std::nullopt;
    }
    if (!document.is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [key, value] : document.items()) {
        std::optional<int> number = asInt(value);
        if (!number) {
            reason = "\"" + key + "\" is not a 32-bit integer";
            return std::nullopt;
        }
        values[key] = *number;
    }
    return values;
}

std::filesystem::path Preferences::filePath() { return Paths::configDir() / "preferences.json"; }

int Preferences::getInt(std::string_view key, int defaultValue) {
    const Values& values = current().values;
    auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
}

void Preferences::setInt(std::string_view key, int value) {
    Store& s = current();
    auto [entry, inserted] = s.values.try_emplace(std::string(key), value);
    if (!inserted && entry->second == value && !g_unsaved) return;
    entry->second = value;
    writeOut(s);
}

bool Preferences::hasKey(std::string_view key) { return current().values.contains(key); }

void Preferences::deleteKey(std::string_view key) {
    Store& s = current();
    auto found = s.values.find(key);
    if (found == s.values.end()) return;
    s.values.erase(found);
    writeOut(s);
}

void Preferences::deleteAll() {
    Store& s = current();
    s.values.clear();
    writeOut(s);
}

bool Preferences::save() { return writeOutNow(current()); }

void Preferences::flush() {
    Store& s = current();
    BackgroundFileWriter::flush();
    if (g_unsaved) writeOutNow(s);
}

void Preferences::reset() {
    // What was queued still goes out; its outcome must not reach the next store.
    BackgroundFileWriter::flush();
    store() = Store{};
    g_unsaved = false;
}

void Preferences::reload() {
    Store& s = store();
    load(s, filePath());
}

}  // namespace eng

/*
 * Reads a text script into a list of timed changes and plays them into the virtual controls.
 * Loading checks the size, reads the file and hands the text to the parser, which turns each line
 * into one change and gives up at the first bad one. The list is then sorted by time, which
 * playback relies on: it keeps a position in the list and moves it forward past whatever is due,
 * so a change is applied once and an earlier time given later does not rewind it.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/input/virtual_controls.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"

namespace eng {

namespace {

// Scripts are a few hundred lines; this only keeps a wrong file from filling memory.
constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
// Frame clocks are sums of float steps: a change at 1.0 s must not wait a frame for 0.9999999.
constexpr double kTimeSlack = 1e-6;

std::string_view trim(std::string_view s) {
    const char* space = " \t\r\n";
    auto first = s.find_first_not_of(space);
    // Nothing but white space gives an empty view; without this check the substr below would
    // throw.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        // Trailing blanks leave start at the end of the text, and this test keeps them from adding
        // an empty word.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<double> number(std::string_view text) {
    // from_chars does not accept a leading plus sign, so "+0.5" has it removed first.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be a number: "1x" stops before the x and is refused. The finite test is
    // needed because from_chars also reads "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The line as it may appear in a message: no control characters, not too long.
std::string shown(std::string_view line) {
    std::string out;
    for (char c : line.substr(0, 80)) out += (static_cast<unsigned char>(c) < ' ') ? '?' : c;
    if (line.size() > 80) out += "...";
    return out;
}

// Reads the change one line asks for; false with the reason for a bad line.
bool parseLine(std::string_view line, ScriptedInput::Change& change, std::string& reason) {
    auto parts = words(line);
    if (parts.size() < 2) {
        reason = "expected SECONDS CONTROL VALUE";
        return false;
    }
    auto time = number(parts[0]);
    if (!time || *time < 0) {
        reason = "\"" + std::string(parts[0]) + "\" is not a time in seconds (0 or more)";
        return false;
    }
    change.time = *time;
    std::string_view control = parts[1];
    // Click is handled before the three-word check because an object path may contain spaces.
    if (control == "Click") {
        // The words are views into the line, so subtracting the pointers gives an offset. In "2
        // Click /Canvas/Play Button" Click starts at 2 and is 5 long, so the path is taken from 7
        // onwards and keeps its inner space.
        auto afterControl = static_cast<std::size_t>(control.data() + control.size() - line.data());
        std::string_view path = trim(line.substr(afterControl));
        if (path.empty() || path[0] != '/') {
            reason = "Click needs an object path starting with '/'";
            return false;
        }
        change.kind = ScriptedInput::Kind::Click;
        change.name = std::string(path);
        return true;
    }
    if (parts.size() != 3) {
        reason = "expected SECONDS CONTROL VALUE";
        return false;
    }
    auto value = number(parts[2]);
    if (control == "Horizontal" || control == "Vertical") {
        // The comparison with -1 and 1 is safe only after the test for a missing value.
        if (!value || *value < -1 || *value > 1) {
            reason = "the value of " + std::string(control) + " must be a number in -1..1";
            return false;
        }
        change.kind = ScriptedInput::Kind::Axis;
        change.name = std::string(control);
        change.value = static_cast<float>(*value);
        return true;
    }
    if (control == "Jump") {
        change.kind = ScriptedInput::Kind::Button;
        change.name = "Jump";
    } else if (auto key = keyFromName(control)) {
        change.kind = ScriptedInput::Kind::Key;
        change.key = *key;
        // Stores the table's spelling, so "esc" in a script becomes "Escape" here.
        change.name = std::string(keyName(*key));
    } else {
        reason = "unknown control \"" + std::string(control) +
                 "\"; use Horizontal, Vertical, Jump, Shift, Click or a key name";
        return false;
    }
    // Buttons and keys share this check; a value such as 0.5 is refused, not rounded.
    if (!value || (*value != 0 && *value != 1)) {
        reason = "the value of " + std::string(control) + " must be 0 or 1";
        return false;
    }
    change.value = static_cast<float>(*value);
    return true;
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::parse(std::string_view text, std::string_view label,
                                                  std::string& error) {
    ScriptedInput script;
    int lineNumber = 0;
    std::size_t start = 0;
    // The last line needs no line break: end becomes the text size, and start then passes it and
    // ends the loop. Empty text is one blank line and gives a script without changes.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        // Counted before blank lines and comments are skipped, so messages name the line an editor
        // shows.
        ++lineNumber;
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        Change change;
        std::string reason;
        if (!parseLine(line, change, reason)) {
            error = std::string(label) + ":" + std::to_string(lineNumber) + ": " + reason +
                    " (line \"" + shown(line) + "\")";
            return std::nullopt;
        }
        change.line = lineNumber;
        script.changes_.push_back(std::move(change));
    }
    // The stable sort keeps file order at equal times: "1 Jump 1" followed by "1 Jump 0" leaves
    // the button released.
    std::stable_sort(script.changes_.begin(), script.changes_.end(),
                     [](const Change& a, const Change& b) { return a.time < b.time; });
    return script;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::filesystem::path& file,
                                                 std::string& error) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    std::optional<std::string> text;
    // The size is tested before reading, so an oversized file is never loaded into memory.
    if (!ec && size <= kMaxScriptBytes) text = AtomicFile::read(file);
    if (!text) {
        error = "cannot read the input script \"" + file.string() + "\"" +
                (!ec && size > kMaxScriptBytes ? " (larger than 16 MB)" : "");
        return std::nullopt;
    }
    return parse(*text, file.string(), error);
}

int ScriptedInput::apply(double nowSeconds, VirtualControls& controls, const ClickHandler& click) {
    int applied = 0;
    // A long frame may make several changes due; they are all applied in this one call, and later
    // ones to the same control overwrite earlier ones.
    while (next_ < changes_.size() && changes_[next_].time <= nowSeconds + kTimeSlack) {
        applyOne(changes_[next_++], controls, click);
        ++applied;
    }
    return applied;
}

void ScriptedInput::applyOne(const Change& change, VirtualControls& controls,
                             const ClickHandler& click) {
    switch (change.kind) {
        case Kind::Axis:
            controls.setAxis(change.name, change.value);
            break;
        case Kind::Button:
            controls.setButton(change.name, change.value != 0);
            break;
        case Kind::Key:
            controls.setKey(change.key, change.value != 0);
            break;
        case Kind::Click:
            // A missing handler is treated like a click that found no button. Either way the
            // change counts as applied and is not tried again.
            if (!click || !click(change.name))
                Log::warning("Scripted click on line " + std::to_string(change.line) +
                             ": no button to press at " + change.name);
            break;
    }
}

}  // namespace eng

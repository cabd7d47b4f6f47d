/*
 * Turns the command line into an Options value by way of one table, kOptions, which also yields
 * the help text. parse() looks each argument up there: a flag sets its bool through a member
 * pointer, while any other entry hands its text to a setter, which checks it and then stores it or
 * writes the error message. Parsing stops at the first refusal, and the check across two options
 * comes after the loop.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace tj {

namespace {

// from_chars accepts no leading space or plus sign, and the ptr == end test refuses trailing text,
// so "12x" fails as an empty text does. A number too large for T fails through ec.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// The value given to an option, with the place for the message when it is refused.
struct Value {
    // These refer to parse()'s locals and the caller's error string. A Value lasts just for one
    // set() call, so a setter must copy whatever it keeps.
    const std::string& option;
    const std::string& text;
    std::string& error;

    /// Refuses the value: "OPTION expects WHAT".
    bool refuse(const std::string& what) const {
        error = option + " expects " + what;
        return false;
    }
    bool readText(std::string& target) const {
        if (text.empty()) return refuse("a value");
        target = text;
        return true;
    }
    // The target may already hold a negative number when this returns false, so callers read into
    // a local and store it after success.
    bool readWhole(std::int64_t& target) const {
        if (!parseNumber(text, target) || target < 0)
            return refuse("a whole number of 0 or more, not '" + text + "'");
        return true;
    }
};

// A headless run lasts at most one simulated day, however short its frames.
constexpr double kMostSeconds = 86400;
// One day of the shortest frames: 86400 s / 0.001 s = 86,400,000. The message in setFrames and the
// help text spell the number out, so they must change with it.
constexpr std::int64_t kMostFrames = 86'400'000;
constexpr float kShortestFrame = 0.001f;
constexpr float kLongestFrame = 1;

// Levels count from 1 on both tracks (career 1-10, mega ramp 11-20); 0 is no level at all.
bool setLevel(Options& o, const Value& v) {
    std::int64_t n = 0;
    if (!parseNumber(v.text, n) || n < 1 || n > 20)
        return v.refuse("a level from 1 to 20, not '" + v.text + "'");
    o.level = static_cast<int>(n);
    return true;
}

bool setBike(Options& o, const Value& v) {
    std::int64_t n = 0;
    if (!v.readWhole(n)) return false;
    // Tested while n is still 64 bits wide, because a larger number would not survive the cast to
    // int.
    if (n > INT32_MAX) return v.refuse("a bike number, not '" + v.text + "'");
    o.bike = static_cast<int>(n);
    return true;
}

bool setFrames(Options& o, const Value& v) {
    std::int64_t n = 0;
    if (!parseNumber(v.text, n) || n < 0 || n > kMostFrames)
        return v.refuse("a whole number of 0 or more, up to 86400000, not '" + v.text + "'");
    o.frames = n;
    return true;
}

bool setSeconds(Options& o, const Value& v) {
    double s = 0;
    // Written as "not inside the range" because from_chars also reads "nan", for which every
    // comparison is false; testing s <= 0 || s > kMostSeconds would let it through.
    if (!parseNumber(v.text, s) || !(s > 0 && s <= kMostSeconds))
        return v.refuse("a number above 0, up to 86400 (one day), not '" + v.text + "'");
    o.seconds = s;
    return true;
}

// Read as the float the loop steps by, so that no value turns into 0 or infinity on the way.
bool setFrameTime(Options& o, const Value& v) {
    float s = 0;
    if (!parseNumber(v.text, s) || !(s >= kShortestFrame && s <= kLongestFrame))
        return v.refuse("seconds from 0.001 to 1, not '" + v.text + "'");
    o.frameSeconds = s;
    return true;
}

bool setMaxFps(Options& o, const Value& v) {
    std::int64_t n = 0;
    if (!parseNumber(v.text, n) || n < 1 || n > 1000)
        return v.refuse("a frame rate from 1 to 1000, not '" + v.text + "'");
    o.maxFps = static_cast<int>(n);
    return true;
}

bool setSeed(Options& o, const Value& v) {
    std::int64_t n = 0;
    if (!v.readWhole(n)) return false;
    if (n > UINT32_MAX) return v.refuse("a number up to 4294967295");
    o.seed = static_cast<std::uint32_t>(n);
    return true;
}

/// One option of the command line: a flag that sets a field, or an option that takes a value.
struct OptionSpec {
    const char* name;
    /// What the value stands for in the help text; nullptr for a flag.
    const char* argument;
    const char* help;
    // Each table entry sets exactly one of flag and set: parse() looks at flag first and otherwise
    // calls set without testing it for null.
    bool Options::*flag = nullptr;
    bool (*set)(Options&, const Value&) = nullptr;
};

// In the order of the help text.
const OptionSpec kOptions[] = {
    {"--headless", nullptr,
     "no window and no audio device; fixed frame time; runs as fast as it can", &Options::headless},
    {"--scene", "NAME", "start in this scene (a build-list name or a scene file path)", nullptr,
     [](Options& o, const Value& v) { return v.readText(o.scene); }},
    {"--level", "N", "start the gameplay scene at level N (1-10 career, 11-20 mega ramp)", nullptr,
     setLevel},
    {"--bike", "N", "ride bike N of the catalogue (0-based)", nullptr, setBike},
    {"--free-ride", nullptr, "start the gameplay scene in free ride", &Options::freeRide},
    {"--frames", "N", "stop after N frames (up to 86400000)", nullptr, setFrames},
    {"--seconds", "S", "stop after S seconds of unscaled time, paused or not (up to 86400)",
     nullptr, setSeconds},
    {"--frame-time", "S", "headless frame time in seconds, 0.001 to 1 (default 1/60)", nullptr,
     setFrameTime},
    {"--input", "FILE", "scripted input, one line per change: SECONDS CONTROL VALUE", nullptr,
     [](Options& o, const Value& v) { return v.readText(o.inputFile); }},
    {"--report", "FILE", "at exit, write one JSON object describing the run", nullptr,
     [](Options& o, const Value& v) { return v.readText(o.reportFile); }},
    {"--screenshot", "FILE", "save the last rendered frame as PNG at exit (window mode)", nullptr,
     [](Options& o, const Value& v) { return v.readText(o.screenshotFile); }},
    {"--data-dir", "DIR", "keep the save file, preferences, analytics and log in DIR", nullptr,
     [](Options& o, const Value& v) { return v.readText(o.dataDir); }},
    {"--seed", "N", "seed of the shared random generator", nullptr, setSeed},
    {"--fullscreen", nullptr, "open the window full screen (F11 toggles)", &Options::fullscreen},
    {"--max-fps", "N", "frames per second of the window where vsync is missing (default 60)",
     nullptr, setMaxFps},
    {"--benchmark-render", nullptr,
     "render a fixture of 2,000 boxes and 100 widgets and report frame times; with --scene, "
     "time a ride of that scene in the window instead (300 frames unless --frames or --seconds)",
     &Options::benchmarkRender},
    {"--help", nullptr, "this text", &Options::help},
};

/// The option of this name; a flag only when given without "=value".
const OptionSpec* findOption(std::string_view name, bool inlineValue) {
    // A flag written as --headless=1 finds no entry, so parse() reports it as an unknown option
    // instead of silently dropping the value.
    for (const OptionSpec& spec : kOptions)
        if (name == spec.name && !(spec.flag && inlineValue)) return &spec;
    return nullptr;
}

}  // namespace

std::string Options::usage() {
    constexpr std::size_t kColumn = 20;  // where the descriptions start, after the indent
    std::string text = "Usage: tidejump [options]\n\n";
    for (const OptionSpec& spec : kOptions) {
        std::string left = spec.name;
        if (spec.argument) left += std::string(" ") + spec.argument;
        // Pads to 20 characters, or to two spaces past a longer text, so the description never
        // touches the name: "--scene NAME" has 12 characters and gets 8 spaces.
        left.resize(std::max(kColumn, left.size() + 2), ' ');
        text += "  " + left + spec.help + "\n";
    }
    return text;
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Splits at the first '=', so --input=a=b gives the name --input and the value a=b. With
        // --scene= the value is empty but still counts as given, and readText refuses it.
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* spec = findOption(name, inlineValue);
        if (!spec) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return std::nullopt;
        }
        if (spec->flag) {
            o.*spec->flag = true;
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " expects a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--scene --headless" makes
            // --headless the scene name; advancing i keeps it from being read again as an option.
            value = args[++i];
        }
        if (!spec->set(o, Value{name, value, error})) return std::nullopt;
    }
    // Tested after the loop so that the two options are refused together in either order.
    if (o.freeRide && o.level) {
        error = "--free-ride and --level cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace tj

#include "app/options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace tj {

namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::string Options::usage() {
    return R"(Usage: tidejump [options]

  --headless          no window and no audio device; fixed frame time; runs as fast as it can
  --scene NAME        start in this scene (a build-list name or a scene file path)
  --level N           start the gameplay scene at level N (1-10 career, 11-20 mega ramp)
  --bike N            ride bike N of the catalogue (0-based)
  --free-ride         start the gameplay scene in free ride
  --frames N          stop after N frames
  --seconds S         stop after S simulated seconds
  --frame-time S      headless frame time in seconds (default 1/60)
  --input FILE        scripted input, one line per change: SECONDS CONTROL VALUE
  --report FILE       at exit, write one JSON object describing the run
  --screenshot FILE   save the last rendered frame as PNG at exit (window mode)
  --data-dir DIR      keep the save file, preferences, analytics and log in DIR
  --seed N            seed of the shared random generator
  --fullscreen        open the window full screen (F11 toggles)
  --benchmark-render  render a fixture of 2,000 boxes and 100 widgets and report frame times
  --help              this text
)";
}

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options o;
    using Setter = std::function<bool(const std::string&)>;
    auto positive = [&](auto& target, const char* what) {
        return [&target, what, &error](const std::string& v) {
            std::int64_t n = 0;
            if (!parseNumber(v, n) || n < 0) {
                error = std::string(what) + " expects a whole number of 0 or more, not '" + v + "'";
                return false;
            }
            target = static_cast<std::remove_reference_t<decltype(target)>>(n);
            return true;
        };
    };
    auto text = [&](std::string& target, const char* what) {
        return [&target, what, &error](const std::string& v) {
            if (v.empty()) {
                error = std::string(what) + " expects a value";
                return false;
            }
            target = v;
            return true;
        };
    };
    std::int64_t frames = 0, level = 0, bike = 0, seed = 0;
    double seconds = 0, frameTime = 0;
    auto number = [&](double& target, const char* what) {
        return [&target, what, &error](const std::string& v) {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !std::isfinite(d) || d <= 0) {
                error = std::string(what) + " expects a number above 0, not '" + v + "'";
                return false;
            }
            target = d;
            return true;
        };
    };
    std::map<std::string, Setter> withValue = {
        {"--scene", text(o.scene, "--scene")},
        {"--level", positive(level, "--level")},
        {"--bike", positive(bike, "--bike")},
        {"--frames", positive(frames, "--frames")},
        {"--seconds", number(seconds, "--seconds")},
        {"--frame-time", number(frameTime, "--frame-time")},
        {"--input", text(o.inputFile, "--input")},
        {"--report", text(o.reportFile, "--report")},
        {"--screenshot", text(o.screenshotFile, "--screenshot")},
        {"--data-dir", text(o.dataDir, "--data-dir")},
        {"--seed", positive(seed, "--seed")},
    };
    std::map<std::string, bool*> flags = {
        {"--headless", &o.headless},
        {"--help", &o.help},
        {"--free-ride", &o.freeRide},
        {"--fullscreen", &o.fullscreen},
        {"--benchmark-render", &o.benchmarkRender},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        if (auto eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        if (auto f = flags.find(name); f != flags.end() && !inlineValue) {
            *f->second = true;
            continue;
        }
        auto s = withValue.find(name);
        if (s == withValue.end()) {
            error = "unknown option '" + args[i] + "' (see --help)";
            return std::nullopt;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " expects a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!s->second(value)) return std::nullopt;
        if (name == "--frames") o.frames = frames;
        if (name == "--seconds") o.seconds = seconds;
        if (name == "--frame-time") o.frameSeconds = static_cast<float>(frameTime);
        if (name == "--seed") {
            if (seed > UINT32_MAX) {
                error = "--seed expects a number up to 4294967295";
                return std::nullopt;
            }
            o.seed = static_cast<std::uint32_t>(seed);
        }
        if (name == "--level") {
            if (level < 1 || level > 20) {
                error = "--level expects a level from 1 to 20, not '" + value + "'";
                return std::nullopt;
            }
            o.level = static_cast<int>(level);
        }
        if (name == "--bike") {
            if (bike > INT32_MAX) {
                error = "--bike expects a bike number, not '" + value + "'";
                return std::nullopt;
            }
            o.bike = static_cast<int>(bike);
        }
    }
    if (o.freeRide && o.level) {
        error = "--free-ride and --level cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace tj

/*
 * Answers questions about the machine and passes effects such as vibration, screen sleep and
 * quitting to installed handlers. All settings, counters and handlers sit in one DeviceState,
 * which reset() replaces whole. Effects record their state first and then call the handler if
 * there is one; opening an address is checked first and falls back to starting xdg-open. Queries
 * let an override win over what the system reports, and isOnline() works through a chain of
 * sources until one gives an answer.
 */
#include "engine/platform/device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"

extern char** environ;

namespace eng {

namespace {

struct DeviceState {
    std::optional<int> memoryOverride;
    int vibrations = 0;
    std::function<void()> vibrateHandler;
    bool screenSleepAllowed = true;
    std::function<void(bool)> screenSleepHandler;
    std::optional<bool> onlineOverride;
    // Kept apart from onlineSetting because nullopt there is also a valid result of reading: no
    // fixed answer, so detect.
    bool settingRead = false;
    std::optional<bool> onlineSetting;
    std::function<void(const std::string&)> openUrlHandler;
    bool quitRequested = false;
    std::function<void()> quitHandler;
};

DeviceState& state() {
    static DeviceState instance;
    return instance;
}

// Each pass reads a label and a number, then skips the rest of the line. "MemTotal: 16384000 kB"
// gives 16384000 / 1024 = 16000. The loop also ends at the first line that does not fit this
// pattern, and the result is then 0.
int readMemTotalMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string label;
    long long kilobytes = 0;
    while (meminfo >> label >> kilobytes) {
        if (label == "MemTotal:") return static_cast<int>(kilobytes / 1024);
        meminfo.ignore(256, '\n');
    }
    return 0;
}

bool anyInterfaceUp() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    bool up = false;
    for (ifaddrs* entry = interfaces; entry && !up; entry = entry->ifa_next) {
        // The list has an entry per address, and ifa_addr may be null for an interface without
        // one, so it is tested before the family is read. The first match ends the loop.
        up = entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) &&
             !(entry->ifa_flags & IFF_LOOPBACK) &&
             (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
    }
    ::freeifaddrs(interfaces);
    return up;
}

// Three results: true, false, or nullopt to let the next source decide. The variable is looked up
// on every call, unlike the settings file.
std::optional<bool> onlineFromEnvironment() {
    const char* value = std::getenv("TIDEJUMP_ONLINE");
    if (!value || value[0] == '\0') return std::nullopt;
    if (std::strcmp(value, "0") == 0) return false;
    if (std::strcmp(value, "1") == 0) return true;
    Log::warning(std::string("TIDEJUMP_ONLINE must be 0 or 1, not \"") + value + "\"; ignored");
    return std::nullopt;
}

// The "network" setting of the device settings, read once: nullopt for "detect", or when the
// file is missing or damaged (said once in the log).
std::optional<bool> onlineFromSettings() {
    DeviceState& s = state();
    if (s.settingRead) return s.onlineSetting;
    // Set before the file is touched, so a missing or damaged file is not tried again on later
    // calls; only reset() clears it.
    s.settingRead = true;
    const char* file = "settings/device.json";
    if (!Resources::exists(file)) return std::nullopt;
    std::optional<std::string> text = Resources::readText(file);
    // Parsing with exceptions off turns bad JSON into a discarded value. That is not an object, so
    // it ends as an empty network string and takes the warning branch, as does a missing or
    // non-string entry.
    nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::string network = root.is_object() && root.value("network", nlohmann::json()).is_string()
                              ? root["network"].get<std::string>()
                              : "";
    if (network == "offline" || network == "online") {
        s.onlineSetting = network == "online";
    } else if (network != "detect") {
        Log::warning(std::string("content/") + file +
                     ": \"network\" must be \"offline\", \"online\" or \"detect\"; detecting");
    }
    return s.onlineSetting;
}

// The address as it may appear in a log line: control characters shown as \xNN, so a refused
// address cannot forge further lines.
std::string printable(std::string_view text) {
    std::string shown;
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control
        // characters; the cast lets UTF-8 text through unchanged. A newline becomes the four
        // characters \x0a.
        auto byte = static_cast<unsigned char>(c);
        if (byte < ' ' || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// xdg-open gets the address as one argument vector entry; no shell ever sees it. The child is
// reaped on a detached thread so that no zombie is left behind.
bool spawnBrowser(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets /dev/null as standard input, so it cannot take input from the game's
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    int result = ::posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets the result and not errno.
    // Success means only that the child was started; its exit status is not looked at.
    if (result != 0) {
        Log::warning("Cannot start xdg-open for " + url + ": " + std::strerror(result));
        return false;
    }
    // The child's id is captured by value because this function returns before the thread is done.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

}  // namespace

int Device::systemMemoryMB() {
    if (state().memoryOverride) return *state().memoryOverride;
    // Read once per process, on the first call without an override; reset() does not read it
    // again.
    static const int total = readMemTotalMB();
    return total;
}

void Device::setSystemMemoryOverride(std::optional<int> megabytes) {
    state().memoryOverride = megabytes;
}

void Device::vibrate() {
    state().vibrations++;
    if (state().vibrateHandler) state().vibrateHandler();
}

int Device::vibrationCount() { return state().vibrations; }

void Device::setVibrateHandler(std::function<void()> handler) {
    state().vibrateHandler = std::move(handler);
}

void Device::setScreenSleepAllowed(bool allowed) {
    state().screenSleepAllowed = allowed;
    if (state().screenSleepHandler) state().screenSleepHandler(allowed);
}

bool Device::screenSleepAllowed() { return state().screenSleepAllowed; }

// Installing a handler does not call it with the current setting; it first hears of the next
// setScreenSleepAllowed().
void Device::setScreenSleepHandler(std::function<void(bool)> handler) {
    state().screenSleepHandler = std::move(handler);
}

bool Device::isOnline() {
    // These tests ask whether a value is present, not whether it is true, so an override of false
    // ends the search and reports offline.
    if (state().onlineOverride) return *state().onlineOverride;
    if (std::optional<bool> fromEnvironment = onlineFromEnvironment()) return *fromEnvironment;
    if (std::optional<bool> fromSettings = onlineFromSettings()) return *fromSettings;
    return anyInterfaceUp();
}

void Device::setOnlineOverride(std::optional<bool> online) { state().onlineOverride = online; }

bool Device::isOpenableUrl(std::string_view url) {
    size_t schemeLength = 0;
    if (startsWithIgnoringCase(url, "https://")) {
        schemeLength = 8;
    } else if (startsWithIgnoringCase(url, "http://")) {
        schemeLength = 7;
    } else {
        return false;
    }
    if (url.size() == schemeLength || url[schemeLength] == '/') return false;  // no host
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7f) return false;
    }
    return true;
}

bool Device::openURL(std::string_view url) {
    if (!isOpenableUrl(url)) {
        Log::warning("Refused to open the address \"" + printable(url) +
                     "\": only http and https addresses without spaces are opened");
        return false;
    }
    // The view need not end in a null character, which the argument list of the child process
    // requires, so it is copied into a string.
    std::string address(url);
    // With a handler installed the result is true whatever the handler does with the address.
    if (state().openUrlHandler) {
        state().openUrlHandler(address);
        return true;
    }
    return spawnBrowser(address);
}

void Device::setOpenUrlHandler(std::function<void(const std::string&)> handler) {
    state().openUrlHandler = std::move(handler);
}

void Device::quit() {
    // Set before the handler runs, so a handler that asks quitRequested() already sees true.
    state().quitRequested = true;
    if (state().quitHandler) state().quitHandler();
}

bool Device::quitRequested() { return state().quitRequested; }

void Device::setQuitHandler(std::function<void()> handler) {
    state().quitHandler = std::move(handler);
}

// This also forgets the network setting, so the next isOnline() that gets that far reads the file
// again.
void Device::reset() { state() = DeviceState{}; }

}  // namespace eng

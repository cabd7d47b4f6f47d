#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Services of the machine the game runs on: memory size, vibration, screen sleep, network
/// reachability, opening a web address and quitting. Each effect goes through a handler that
/// other modules install (controller rumble, the window's screen saver, the main loop) and that
/// tests replace.
class Device {
  public:
    /// Total system memory in MB (MemTotal of /proc/meminfo), or 0 if unknown.
    static int systemMemoryMB();
    /// Reports this size instead of the real one; nullopt goes back to the real one.
    static void setSystemMemoryOverride(std::optional<int> megabytes);

    /// One short vibration: counts it and calls the vibrate handler.
    static void vibrate();
    /// Vibrations since the start of the run (or the last reset()).
    static int vibrationCount();
    static void setVibrateHandler(std::function<void()> handler);

    /// Lets the screen blank and sleep (true, the default) or keeps it on.
    static void setScreenSleepAllowed(bool allowed);
    static bool screenSleepAllowed();
    /// Called with the new setting on every setScreenSleepAllowed.
    static void setScreenSleepHandler(std::function<void(bool allowed)> handler);

    /// True when reachable through a network: the override if set, else TIDEJUMP_ONLINE=0/1, else
    /// the "network" setting of content/settings/device.json ("offline", "online" or "detect"),
    /// else (or with "detect") whether a network interface other than loopback is up and has an
    /// address.
    static bool isOnline();
    static void setOnlineOverride(std::optional<bool> online);

    /// Opens an http:// or https:// address in the system browser (xdg-open, never a shell).
    /// Any other address is refused with a warning; false when refused or not started.
    static bool openURL(std::string_view url);
    /// True for addresses openURL accepts: http or https (any case), a host, and no spaces or
    /// control characters.
    static bool isOpenableUrl(std::string_view url);
    /// Hands accepted addresses to this handler instead of the browser; empty restores xdg-open.
    static void setOpenUrlHandler(std::function<void(const std::string& url)> handler);

    /// Asks the game to end: sets quitRequested() and calls the quit handler.
    static void quit();
    static bool quitRequested();
    static void setQuitHandler(std::function<void()> handler);

    /// Back to the start-up state: no overrides, no handlers, counts and the quit request cleared.
    static void reset();
};

}  // namespace eng

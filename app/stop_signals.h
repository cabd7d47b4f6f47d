#pragma once
#include <string_view>

namespace tj {

/// SIGTERM, SIGINT and SIGHUP ask the game to stop. The handler only notes the signal (all that
/// a signal handler may safely do); the frame loops see it and end the run as when its time is
/// up, so the pending saves and the report are written and the game exits with 0, headless or in
/// a window. A second signal of the same kind ends the game at once, should the ending hang.
class StopSignals {
  public:
    /// Installs the handlers (before the window: SDL then leaves these signals to us).
    static void install();
    /// The signal that asked the game to stop, or 0.
    static int received();
    /// "SIGTERM", "SIGINT" or "SIGHUP".
    static std::string_view name(int signal);
    /// Back to the default actions, nothing received (for tests).
    static void reset();
};

}  // namespace tj

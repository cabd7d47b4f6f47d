/*
 * Keeps the last stop signal in one process-wide flag: install() points the signals at a handler
 * that stores the number, received() lets a loop poll it, and reset() undoes both.
 */
#include "app/stop_signals.h"

#include <signal.h>

#include <csignal>

namespace tj {

namespace {

// Shared by install() and reset(), so that both cover the same signals.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may interrupt any instruction, hence the volatile type that is written in one piece. 0
// means none.
volatile std::sig_atomic_t g_received = 0;

extern "C" void noteStopSignal(int signal) { g_received = signal; }

void setAction(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

// SA_RESTART lets interrupted system calls resume where they can instead of failing with EINTR.
void StopSignals::install() {
    // SA_RESETHAND: the handler runs once, a second signal takes its default action.
    for (int signal : kStopSignals) setAction(signal, noteStopSignal, SA_RESTART | SA_RESETHAND);
}

int StopSignals::received() { return g_received; }

std::string_view StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
    }
    return "a signal";
}

// The handlers go first, so none can set the flag again after it is cleared.
void StopSignals::reset() {
    for (int signal : kStopSignals) setAction(signal, SIG_DFL, 0);
    g_received = 0;
}

}  // namespace tj

/*
 * Keeps one current clock in a global that construction replaces and destruction puts back.
 */
#include "engine/time/clock.h"

#include <cassert>

namespace eng {

namespace {
Clock* g_current = nullptr;
}

Clock::Clock() : previous_(g_current) { g_current = this; }

Clock::~Clock() {
    // Coroutine locals freed by the clear may use the clock, so this one is current meanwhile.
    Clock* saved = makeCurrent();
    scheduler_.clear();
    g_current = saved == this ? previous_ : saved;
}

Clock& Clock::current() {
    assert(g_current && "no clock is running");
    return *g_current;
}

bool Clock::exists() { return g_current != nullptr; }

Clock* Clock::makeCurrent() {
    Clock* was = g_current;
    g_current = this;
    return was;
}

void Clock::restore(Clock* clock) { g_current = clock; }

}  // namespace eng

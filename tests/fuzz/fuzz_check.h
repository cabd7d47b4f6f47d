#pragma once
#include <cstdio>
#include <cstdlib>

namespace tj::fuzz {

/// Ends the run as a crash when the code under test breaks one of its promises, so that the
/// fuzzer keeps the input.
inline void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace tj::fuzz

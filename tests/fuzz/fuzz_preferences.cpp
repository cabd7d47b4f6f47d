// Preferences file text for the preferences loader: the values are read or the file is refused
// with the reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/preferences.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string reason;
    auto values = eng::Preferences::parse(text, reason);
    tj::fuzz::require(values || !reason.empty(), "a refused preferences file says why");
    return 0;
}

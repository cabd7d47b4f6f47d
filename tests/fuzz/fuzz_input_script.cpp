// Input script text for the scripted input: the script is read and played to its end on a set
// of virtual controls, or refused with the line at fault, never a crash.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/input/scripted_input.h"
#include "engine/input/virtual_controls.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = eng::ScriptedInput::parse(text, "fuzz.input", error);
    if (!script) {
        tj::fuzz::require(!error.empty(), "a refused script says why");
        return 0;
    }
    eng::VirtualControls controls;
    script->apply(std::numeric_limits<double>::max(), controls,
                  [](std::string_view) { return true; });
    tj::fuzz::require(script->finished(), "a script plays to its end");
    return 0;
}

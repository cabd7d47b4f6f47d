// Scene file text for the scene loader, built into a throwaway engine with the game's content
// (prefabs) and every component of the game registered: a scene is built or refused with a
// message, never a crash or a leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/process_services.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/scene_loader.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

struct Services {
    eng::TempDirectory dataDir{"tidejump-fuzz"};
    tj::ProcessServices services{{.dataDir = dataDir.path(),
                                  .echoLog = false,
                                  .contentRoot = TIDEJUMP_SOURCE_DIR "/content"}};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Services services;
    eng::Engine engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto scene = eng::SceneLoader::loadSceneText(text, "scenes/fuzz.json", error);
    tj::fuzz::require(scene || !error.empty(), "a refused scene says why");
    return 0;
}

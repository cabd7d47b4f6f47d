// Bytes of a model file for the glTF reader: a model is read, or refused with the reason in one
// line, never a crash; every mesh it gives can be drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gltf_reader.h"
#include "engine/render/model.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    auto model = eng::GltfReader::fromBytes(bytes, "fuzz.glb", error);
    if (!model) {
        tj::fuzz::require(!error.empty() && error.find('\n') == std::string::npos,
                          "a refused model says why in one line");
        return 0;
    }
    for (const eng::Model::Part& part : model->parts())
        tj::fuzz::require(part.mesh->problem().empty(), "every mesh read can be drawn");
    for (std::size_t i = 0; i < model->nodes().size(); ++i)
        tj::fuzz::require(model->nodes()[i].parent < static_cast<int>(i),
                          "parents come before their children");
    return 0;
}

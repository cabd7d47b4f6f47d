#pragma once
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tj::test {

/// A glTF binary file: the JSON chunk, then the binary chunk, each padded to four bytes.
inline std::string glbBytes(const nlohmann::json& gltf, std::string bin) {
    std::string text = gltf.dump();
    while (text.size() % 4) text += ' ';
    while (bin.size() % 4) bin += '\0';
    auto word = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string out =
        "glTF" + word(2) + word(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
    out += word(static_cast<std::uint32_t>(text.size())) + "JSON" + text;
    out += word(static_cast<std::uint32_t>(bin.size())) + "BIN" + std::string(1, '\0') + bin;
    return out;
}

/// A small bike-like model: a root "Body" with a triangle of the material, and below it
/// "WheelFront" (1 m up, 2 m along glTF's +x) with a triangle of its own and a child "Spoke"
/// with a third. Each triangle is (0,0,0), (1,0,0), (0,1,0): counter-clockwise seen from glTF's
/// +z. Indices can be made to point past the vertices.
inline std::string smallModelGlb(std::uint16_t lastIndex = 2,
                                 const std::string& material = "painted_steel.frame",
                                 const std::function<void(nlohmann::json&)>& edit = {}) {
    std::string bin(36 + 8, '\0');
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::uint16_t indices[3] = {0, 1, lastIndex};
    std::memcpy(bin.data(), positions, sizeof positions);
    std::memcpy(bin.data() + 36, indices, sizeof indices);
    using nlohmann::json;
    json primitive = {{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}};
    json gltf = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", json::array({{{"nodes", {0}}}})},
        {"nodes",
         json::array(
             {{{"name", "Body"}, {"mesh", 0}, {"children", {1}}},
              {{"name", "WheelFront"}, {"mesh", 0}, {"translation", {2, 1, 0}}, {"children", {2}}},
              {{"name", "Spoke"}, {"mesh", 0}}})},
        {"meshes", json::array({{{"primitives", json::array({primitive})}}})},
        {"materials",
         json::array({{{"name", material},
                       {"pbrMetallicRoughness",
                        {{"baseColorFactor", {1, 0, 0, 1}}, {"roughnessFactor", 0.25}}}}})},
        {"buffers", json::array({{{"byteLength", bin.size()}}})},
        {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
                                     {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}})},
        {"accessors",
         json::array(
             {{{"bufferView", 0},
               {"componentType", 5126},
               {"count", 3},
               {"type", "VEC3"},
               {"min", {0, 0, 0}},
               {"max", {1, 1, 0}}},
              {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}})},
    };
    if (edit) edit(gltf);
    return glbBytes(gltf, bin);
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace tj::test

#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Model;

/// Reads glTF binary files (.glb) into models: triangle meshes with positions, normals,
/// texture coordinates and vertex colours, their materials, and the node tree of the file's
/// scene. glTF's right-handed axes become the game's left-handed ones by mirroring x, and its
/// counter-clockwise front faces the game's clockwise ones by swapping two corners. Images inside
/// the file are not used: a material's texture is content/textures/NAME.png, NAME being the
/// material's name (without a ".001" copy suffix), and its normal map NAME_normal.png, when those
/// exist.
class GltfReader {
  public:
    /// The largest file read.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
    /// nullptr with the reason (one line) for a missing, damaged or unusable file.
    static std::shared_ptr<Model> read(const std::filesystem::path& file, std::string& error);
    /// The same for a file's bytes; name stands for the file in the reason.
    static std::shared_ptr<Model> fromBytes(const std::vector<unsigned char>& bytes,
                                            const std::string& name, std::string& error);
};

}  // namespace eng

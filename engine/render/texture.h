#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gpu_resource.h"

namespace eng {

enum class TextureFilter { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

/// An image of 8-bit RGBA pixels kept in memory, rows from the top, that the renderer copies to
/// the graphics card when it first draws it (and again after a change). Materials, particles and
/// interface images ("sprites") use it. Scene fields of type AssetRef<Texture> load PNG files
/// under content/.
class Texture {
  public:
    Texture() = default;
    /// A width x height image filled with one colour.
    Texture(int width, int height, Color fill = Color::white());
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Reads a PNG file; nullptr with a reason on failure.
    static std::shared_ptr<Texture> loadPng(const std::filesystem::path& file, std::string& error);
    /// Writes the pixels as a PNG file; false with a reason on failure.
    bool savePng(const std::filesystem::path& file, std::string& error) const;

    int width() const { return width_; }
    int height() const { return height_; }
    /// width * height * 4 bytes, RGBA, rows from the top. A texture read from a PNG file whose
    /// pixels were released reads them again (clear, with a warning, if the file is gone).
    const std::vector<std::uint8_t>& pixels() const;
    /// Replaces the image; false (and no change) if the byte count does not match the size.
    bool setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// The pixels to change in place (same size); counts as a change.
    std::vector<std::uint8_t>& editPixels();
    /// The pixel at column x, row y from the top; clear for a point outside.
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

    TextureFilter filter = TextureFilter::Bilinear;
    TextureWrap wrap = TextureWrap::Repeat;

    /// Frees the pixels of a texture read from a PNG file and not changed since, once the
    /// graphics card holds its copy; any other texture keeps them, having nowhere to read them
    /// again.
    void releasePixels() const;
    /// False while the pixels of a file texture are released.
    bool hasPixels() const { return !released_; }

    /// Counts pixel changes, so the renderer knows when to copy the image again.
    std::uint64_t version() const { return version_; }
    /// A number no other texture of this run has, for renderers' caches.
    std::uint64_t id() const { return id_; }

    // For drawing back-ends.
    GpuResource* gpuResource() const { return gpu_.get(); }
    void setGpuResource(std::unique_ptr<GpuResource> resource) const { gpu_ = std::move(resource); }

  private:
    int width_ = 0;
    int height_ = 0;
    /// The pixels from now on are the texture's own, no longer the file's.
    void detachFromFile();

    mutable std::vector<std::uint8_t> pixels_;
    /// The PNG file the pixels came from, while they are unchanged; empty otherwise.
    std::filesystem::path source_;
    mutable bool released_ = false;
    std::uint64_t version_ = 0;
    std::uint64_t id_ = nextId();
    mutable std::unique_ptr<GpuResource> gpu_;

    static std::uint64_t nextId();
};

}  // namespace eng

/*
 * Keeps an image's bytes in memory and can drop them while a PNG file still holds the same
 * picture. Loading records the file in source_; releasePixels() then empties the vector, and
 * pixels() fills it again on demand, even from const methods. Any edit first brings the bytes back
 * and then forgets the file, so changed pixels are never replaced by a reload. version_ rises with
 * each change.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "engine/render/png_file.h"
#include "engine/serialize/asset_ref.h"

namespace eng {

namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Scene files name textures by their path under content/.
std::shared_ptr<void> loadContentTexture(const std::string& path, std::string& error) {
    std::filesystem::path file = Resources::path(path);
    if (file.empty()) {
        error = "texture path '" + path + "' is not inside the content folder";
        return nullptr;
    }
    return Texture::loadPng(file, error);
}

// The initialiser runs for its side effect: it registers the loader for the Texture type during
// static initialisation.
[[maybe_unused]] const bool registered = [] {
    AssetLoaders::add(typeid(Texture), loadContentTexture);
    return true;
}();

}  // namespace

Texture::Texture(int width, int height, Color fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    const std::uint8_t rgba[4] = {toByte(fill.r), toByte(fill.g), toByte(fill.b), toByte(fill.a)};
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = rgba[i % 4];
    version_ = 0;
}

std::shared_ptr<Texture> Texture::loadPng(const std::filesystem::path& file, std::string& error) {
    PngFile::Image image;
    if (!PngFile::read(file, image, error)) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->setPixels(image.width, image.height, std::move(image.rgba));
    // Set after setPixels(), which clears source_; the other way round the texture could never
    // release its pixels.
    texture->source_ = file;
    return texture;
}

bool Texture::savePng(const std::filesystem::path& file, std::string& error) const {
    PngFile::Image image{width_, height_, pixels()};
    return PngFile::write(file, image, error);
}

bool Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // The new bytes are in place, so a release of the old image must not trigger a reload over
    // them.
    released_ = false;
    source_.clear();
    ++version_;
    return true;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (!released_) return pixels_;
    // Cleared before the read, so a failed read is not tried again on each call; the clear pixels
    // stay instead.
    released_ = false;
    PngFile::Image image;
    std::string error;
    // The size must still match, since getPixel() and setPixel() compute offsets from width_ and
    // height_.
    if (PngFile::read(source_, image, error) && image.width == width_ && image.height == height_) {
        pixels_ = std::move(image.rgba);
    } else {
        Log::warning("A texture is drawn clear: " +
                     (error.empty() ? source_.string() + " has changed size" : error));
        pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    }
    return pixels_;
}

std::vector<std::uint8_t>& Texture::editPixels() {
    detachFromFile();
    ++version_;
    return pixels_;
}

void Texture::releasePixels() const {
    if (source_.empty() || released_) return;
    released_ = true;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(pixels_);
}

void Texture::detachFromFile() {
    // Read first, forget second: once source_ is empty, released pixels could not be found again.
    pixels();
    source_.clear();
}

Color Texture::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // Four bytes a pixel: in an image 4 wide, x = 1, y = 2 starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    detachFromFile();
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = toByte(color.r);
    p[1] = toByte(color.g);
    p[2] = toByte(color.b);
    p[3] = toByte(color.a);
    ++version_;
}

std::uint64_t Texture::nextId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace eng

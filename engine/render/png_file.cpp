/*
 * Converts between PNG files and tightly packed RGBA pixels with libpng's simplified API. Reading
 * loads the whole file, parses the header, checks the dimensions and only then allocates and
 * decodes. Writing encodes into memory and hands the finished bytes to AtomicFile. Both return
 * false with a reason on failure.
 */
#include "engine/render/png_file.h"

#include <png.h>

#include <cstring>

#include "engine/platform/atomic_file.h"

namespace eng {

namespace {
// Larger images than this are refused rather than allocated (a damaged header can claim
// billions of pixels).
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
// Both limits apply: 16384x4096 is exactly kMaxPixels and passes, while 16384x16384 keeps to the
// side limit but has four times too many pixels.
constexpr std::uint32_t kMaxSide = 16384;
}  // namespace

bool PngFile::read(const std::filesystem::path& file, Image& out, std::string& error) {
    auto bytes = AtomicFile::read(file);
    if (!bytes) {
        error = "cannot read " + file.string();
        return false;
    }
    png_image image;
    // libpng needs the structure zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes->data(), bytes->size())) {
        error = file.string() + " is not a readable PNG (" + image.message + ")";
        return false;
    }
    // The product is taken in 64 bits so it cannot wrap.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide ||
        static_cast<std::uint64_t>(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        error = file.string() + " is too large (" + std::to_string(image.width) + "x" +
                std::to_string(image.height) + ")";
        return false;
    }
    // The format must be set before PNG_IMAGE_SIZE, which computes the buffer from it; it also
    // makes libpng convert other pixel layouts. The file's bytes must stay alive until the read
    // finishes, as libpng reads from them directly.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = file.string() + " is damaged (" + image.message + ")";
        png_image_free(&image);
        return false;
    }
    // The output is filled only after a complete decode, so a failed read leaves the caller's
    // image as it was.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba = std::move(pixels);
    return true;
}

bool PngFile::write(const std::filesystem::path& file, const Image& image, std::string& error) {
    // The encoder reads by width and height alone, so the buffer must match exactly: 2x3 pixels
    // need 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no image to write to " + file.string();
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only finds the encoded size; the second call writes the bytes.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
        error = std::string("cannot encode PNG: ") + png.message;
        return false;
    }
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&png, encoded.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        error = std::string("cannot encode PNG: ") + png.message;
        return false;
    }
    encoded.resize(size);
    return AtomicFile::writeOutput(file, encoded, &error);
}

}  // namespace eng

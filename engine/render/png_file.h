#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {

/// Reads and writes PNG images as 8-bit RGBA pixels, rows from the top.
class PngFile {
  public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    };

    /// Reads any PNG (grey, palette, RGB, with or without alpha, 16-bit) as RGBA8; false with a
    /// reason for a missing, damaged or oversized file.
    static bool read(const std::filesystem::path& file, Image& out, std::string& error);
    /// Writes RGBA8 pixels; false with a reason when the file cannot be written. A file is
    /// written to a temporary name first and renamed, so a failed write leaves no half image;
    /// "-", a FIFO or a device is written straight to (see AtomicFile::writeOutput).
    static bool write(const std::filesystem::path& file, const Image& image, std::string& error);
};

}  // namespace eng

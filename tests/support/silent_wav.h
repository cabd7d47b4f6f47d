#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace tj::test {

/// Writes a mono 16-bit WAV file of a few silent samples (a clip for scenes that need one).
inline void writeSilentWav(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const std::uint32_t rate = 8000, samples = 80, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

}  // namespace tj::test

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Whole-file reads and crash-safe whole-file writes. Every file the game writes goes through
/// write(), so a crash or a full disk never leaves half a file behind.
class AtomicFile {
  public:
    /// Replaces the file with the text: writes a temporary file in the same folder (created if
    /// missing), flushes it to disk, then renames it over the old file. On failure the old file
    /// is untouched, the temporary file is removed, and the reason goes to *error if given.
    static bool write(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);
    /// The whole content of a regular file, or nothing if it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& path);
    /// The same for a file of at most maxBytes: a larger one is refused unread. On failure the
    /// reason ("cannot be read", "cannot be read: it is larger than 4 MB") goes to *error if
    /// given.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::uintmax_t maxBytes, std::string* error = nullptr);
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Whole-file reads and crash-safe whole-file writes. Every file the game keeps goes through
/// write(), so a crash or a full disk never leaves half a file behind.
class AtomicFile {
  public:
    /// What a read found at a path: nothing, the text, or something that cannot be read.
    struct ReadResult {
        enum class Status { Missing, Read, Unreadable };
        Status status = Status::Missing;
        /// The whole content, when Read.
        std::string text;
        /// Why it could not be read ("Permission denied", "it is a folder"), when Unreadable.
        std::string reason;
    };

    /// Replaces the regular file at the path with the text: writes a temporary file in the same
    /// folder (created if missing), flushes it to disk, then renames it over the old file. A
    /// symbolic link is followed: the file it points to is replaced and the link stays. Anything
    /// else at the path (a folder, a FIFO, a device) is refused and left as it is. On failure the
    /// old file is untouched, the temporary file is removed, and the reason goes to *error.
    /// A replaced file keeps its permissions, with read and write for its owner added.
    static bool write(const std::filesystem::path& path, std::string_view text,
                      std::string* error = nullptr);
    /// For a file the player names (a report, a screenshot): "-" is standard output, and a FIFO
    /// or a character device (also through a link, as /dev/stdout) is written straight to;
    /// anything else is written as by write().
    static bool writeOutput(const std::filesystem::path& path, std::string_view text,
                            std::string* error = nullptr);
    /// Any file size: no cap.
    static constexpr std::uintmax_t kNoCap = UINTMAX_MAX;

    /// Reads the whole regular file at the path (links followed). A path where nothing is
    /// found is Missing; one that exists but gives no text (no permission, a folder, a FIFO,
    /// an I/O error, more than maxBytes: "it is larger than 4 MB") is Unreadable. A file over
    /// the cap is refused before any of it is read. Never waits for a FIFO's writer.
    static ReadResult readFile(const std::filesystem::path& path, std::uintmax_t maxBytes = kNoCap);
    /// The text of readFile(), or nothing; then the reason ("cannot be read", "cannot be read:
    /// it is larger than 64 MB") goes to *error if given, which is cleared on success.
    static std::optional<std::string> read(const std::filesystem::path& path,
                                           std::uintmax_t maxBytes = kNoCap,
                                           std::string* error = nullptr);
    /// Removes from the folder the temporary files of write() that a killed process left
    /// behind (".NAME.tmp-XXXXXX", regular files no write is using); the number removed.
    static int removeLeftovers(const std::filesystem::path& folder);
};

}  // namespace eng

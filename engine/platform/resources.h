#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Content files by their path under the content root ("scenes/MainMenu.json").
/// Names that could leave the content folder (absolute paths, ".." steps) are refused with an
/// error in the log.
class Resources {
  public:
    /// The most a content text file may hold, far above any real scene: a larger file is
    /// refused unread.
    static constexpr std::uintmax_t kMaxTextBytes = std::uintmax_t{64} << 20;

    /// Why a content name is refused ("it contains \"..\""), or empty when it stays inside the
    /// content folder.
    static std::string refusal(std::string_view relative);
    /// The file's full path, or an empty path for a refused name.
    static std::filesystem::path path(std::string_view relative);
    /// The whole file as text, or nothing if the name is refused or the file cannot be read or
    /// is larger than maxBytes; then the reason ("cannot be read", "is refused: it is
    /// absolute") goes to *error if given.
    static std::optional<std::string> readText(std::string_view relative,
                                               std::string* error = nullptr,
                                               std::uintmax_t maxBytes = kMaxTextBytes);
    /// True when the name is accepted and names an existing file or folder.
    static bool exists(std::string_view relative);
};

}  // namespace eng

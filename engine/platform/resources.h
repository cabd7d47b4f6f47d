#pragma once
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
    /// The file's full path, or an empty path for a refused name.
    static std::filesystem::path path(std::string_view relative);
    /// The whole file as text, or nothing if the name is refused or the file cannot be read.
    static std::optional<std::string> readText(std::string_view relative);
    /// True when the name is accepted and names an existing file or folder.
    static bool exists(std::string_view relative);
};

}  // namespace eng

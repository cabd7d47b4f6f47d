#pragma once
#include <filesystem>
#include <string_view>

namespace eng {

/// A fresh, empty folder under the system's temporary folder, removed with everything in it when
/// this object goes away. For tests and tools.
class TempDirectory {
  public:
    /// Creates the folder; its name starts with the prefix.
    explicit TempDirectory(std::string_view prefix = "tidejump");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// The path of an entry inside the folder.
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    std::filesystem::path path_;
};

}  // namespace eng

/*
 * Makes the folder with mkdtemp on construction and removes its whole tree on destruction.
 */
#include "engine/platform/temp_directory.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace eng {

TempDirectory::TempDirectory(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in this buffer, so afterwards pattern holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder " + pattern + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // A failed removal is ignored, since a destructor must not throw.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace eng

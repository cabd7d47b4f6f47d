/*
 * Turns content names into paths under the content root. The name's text alone decides a refusal,
 * and both reading and the existence test go through path, so a refused name is logged and never
 * reaches the disk.
 */
#include "engine/platform/resources.h"

#include <system_error>

#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"

namespace eng {

std::string Resources::refusal(std::string_view relative) {
    if (relative.empty()) return "it is empty";
    // A view can hold a NUL in its middle, where a C file call would cut the name short.
    if (relative.find('\0') != std::string_view::npos) return "it contains a NUL character";
    std::filesystem::path name(relative);
    if (name.has_root_path()) return "it is absolute";
    // Compares whole steps: "a/../b" is refused, while "a..b" passes.
    for (const auto& part : name) {
        if (part == "..") return "it contains \"..\"";
    }
    return {};
}

std::filesystem::path Resources::path(std::string_view relative) {
    if (std::string reason = refusal(relative); !reason.empty()) {
        Log::error("Refused content path \"" + std::string(relative) + "\": " + reason);
        return {};
    }
    return Paths::contentRoot() / std::filesystem::path(relative);
}

std::optional<std::string> Resources::readText(std::string_view relative, std::string* error,
                                               std::uintmax_t maxBytes) {
    std::filesystem::path full = path(relative);
    if (full.empty()) {
        if (error) *error = "is refused: " + refusal(relative);
        return std::nullopt;
    }
    return AtomicFile::read(full, maxBytes, error);
}

bool Resources::exists(std::string_view relative) {
    std::filesystem::path full = path(relative);
    // With an error code, a failed lookup gives false instead of throwing.
    std::error_code ec;
    return !full.empty() && std::filesystem::exists(full, ec);
}

}  // namespace eng

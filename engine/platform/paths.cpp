/*
 * Works out the folders for the player's files and for the game's content. The data, config and
 * state folders are computed on each call from the override or the XDG variables, so a changed
 * variable takes effect at once. The content root is searched for on first use and then remembered
 * in PathsState until it is set or reset. Folders given from outside are normalized before use.
 */
#include "engine/platform/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/platform/log.h"

namespace eng {

namespace {

constexpr const char* kGameFolder = "tidejump";

struct PathsState {
    std::optional<std::filesystem::path> dataDirOverride;
    // Either set by the caller or the result of the last search; empty means that the next
    // contentRoot() searches.
    std::optional<std::filesystem::path> contentRoot;
};

PathsState& state() {
    static PathsState instance;
    return instance;
}

// Takes HOME only if it is absolute, then the user's entry in the password database, and the
// temporary folder as a last resort.
std::filesystem::path homeDir() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

// Relative values of the XDG variables are to be ignored, as are empty ones.
std::filesystem::path xdgFolder(const char* variable, const char* fallbackUnderHome) {
    const char* value = std::getenv(variable);
    // XDG_DATA_HOME=/srv/data gives /srv/data/tidejump, while a value of "data" is passed over and
    // gives .local/share/tidejump under the home folder.
    std::filesystem::path base =
        (value && value[0] == '/') ? std::filesystem::path(value) : homeDir() / fallbackUnderHome;
    return base / kGameFolder;
}

bool isFolder(const std::filesystem::path& path) {
    // The overload with an error code returns false for a missing or unreachable path where the
    // other one could throw.
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Absolute, without "." or ".." steps and without a trailing separator, so that paths compare
// equal and join cleanly.
std::filesystem::path normalizedFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path result = std::filesystem::absolute(dir, ec).lexically_normal();
    if (ec) result = dir.lexically_normal();
    // A path ending in a separator has an empty file name, and its parent is the same folder
    // without the separator: "saves/a/../" in /home becomes /home/saves/ and then /home/saves. The
    // second test leaves the root folder "/" alone.
    if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
    return result;
}

std::filesystem::path executableDir() {
    std::error_code ec;
    // The link names the running program's file, so the result does not depend on the working
    // folder.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findContentRoot() {
    if (const char* env = std::getenv("TIDEJUMP_CONTENT"); env && env[0] != '\0') {
        if (isFolder(env)) return normalizedFolder(env);
        // An unusable value is reported and the search goes on with the other places.
        Log::warning(std::string("TIDEJUMP_CONTENT is not a folder: ") + env);
    }
    std::filesystem::path exeDir = executableDir();
    if (!exeDir.empty()) {
        for (const char* up : {"../content", "../../content"}) {
            // From /opt/game/bin the candidates are /opt/game/content and then /opt/content.
            std::filesystem::path candidate = (exeDir / up).lexically_normal();
            if (isFolder(candidate)) return candidate;
        }
    }
    std::error_code ec;
    std::filesystem::path local = std::filesystem::current_path(ec) / "content";
    // The path is returned even when the folder is missing, so callers get a usable name and fail
    // when opening files in it. As contentRoot() remembers the result, the error is not repeated
    // on each call.
    if (!isFolder(local)) Log::error("No content folder found; looked last in " + local.string());
    return local;
}

}  // namespace

std::filesystem::path Paths::dataDir() {
    if (state().dataDirOverride) return *state().dataDirOverride;
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Paths::configDir() {
    if (state().dataDirOverride) return *state().dataDirOverride;
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path Paths::stateDir() {
    if (state().dataDirOverride) return *state().dataDirOverride;
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path Paths::logFile() { return stateDir() / "tidejump.log"; }

std::string Paths::persistentDataPath() {
    std::filesystem::path dir = dataDir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged; the path is returned all the same.
    if (ec) Log::warning("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

void Paths::setDataDirOverride(const std::filesystem::path& dir) {
    if (dir.empty()) {
        state().dataDirOverride.reset();
    } else {
        // Made absolute now, so that a later change of the working folder does not move the
        // player's files.
        state().dataDirOverride = normalizedFolder(dir);
    }
}

std::filesystem::path Paths::contentRoot() {
    if (!state().contentRoot) state().contentRoot = findContentRoot();
    return *state().contentRoot;
}

void Paths::setContentRoot(const std::filesystem::path& dir) {
    if (dir.empty()) {
        state().contentRoot.reset();
    } else {
        // Taken without checking that the folder exists, unlike the candidates of the search.
        state().contentRoot = normalizedFolder(dir);
    }
}

void Paths::reset() { state() = PathsState{}; }

}  // namespace eng

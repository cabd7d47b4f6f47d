#pragma once
#include <filesystem>
#include <string>

namespace eng {

/// Where the game keeps the player's files and finds its content.
///
/// By default the XDG folders: data in $XDG_DATA_HOME/tidejump (~/.local/share/tidejump),
/// preferences in $XDG_CONFIG_HOME/tidejump (~/.config/tidejump), the log in
/// $XDG_STATE_HOME/tidejump (~/.local/state/tidejump). A data-dir override (--data-dir) moves
/// all three into one folder.
class Paths {
  public:
    /// Folder of the save file and the analytics events. Not created by this call.
    static std::filesystem::path dataDir();
    /// Folder of the preference store. Not created by this call.
    static std::filesystem::path configDir();
    /// Folder of the log file. Not created by this call.
    static std::filesystem::path stateDir();
    /// The log file in the state folder.
    static std::filesystem::path logFile();
    /// The data folder as text, created if missing; the save file lives here.
    static std::string persistentDataPath();
    /// Puts data, config and state into this folder from now on; an empty path goes back to the
    /// XDG folders. A relative folder is taken relative to the current working folder.
    static void setDataDirOverride(const std::filesystem::path& dir);

    /// Root folder of scenes, prefabs and other content: the first folder that exists of
    /// $TIDEJUMP_CONTENT, <exe dir>/../content, <exe dir>/../../content, ./content.
    static std::filesystem::path contentRoot();
    /// Uses this content root from now on; an empty path searches again.
    static void setContentRoot(const std::filesystem::path& dir);

    /// Back to the start-up state: the XDG folders, and the content root searched again.
    static void reset();
};

}  // namespace eng

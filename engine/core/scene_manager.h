#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/async_operation.h"

namespace eng {

class Scene;

/// The build list and scene loads of the current engine. Loads happen at the end of the frame.
class SceneManager {
  public:
    struct BuildEntry {
        std::string name;
        std::string file;  // under content/, e.g. "scenes/main_menu.json"
    };

    /// Loads a scene by build-list name, or a scene file path, at the end of this frame.
    /// An unknown name logs an error and changes nothing.
    static void loadScene(std::string_view nameOrPath);
    static void loadScene(int buildIndex);
    /// Loads over several frames; progress runs 0..1 and the operation is done once the new
    /// scene is active.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view nameOrPath);
    /// The asynchronous load under way (until its scene is active), or null.
    static std::shared_ptr<AsyncOperation> asyncLoadInProgress();
    static Scene& activeScene();
    static int sceneCountInBuildSettings();

    static void setBuildList(std::vector<BuildEntry> entries);
    /// Reads content/build_list.json (a JSON array of {"name", "file"}); false on a bad file.
    static bool loadBuildList();
    static const std::vector<BuildEntry>& buildList();
    /// The build entry for a name, or for a file path (a path that is not in the list has
    /// index -1 and its file name as the scene name).
    static std::optional<BuildEntry> resolve(std::string_view nameOrPath, int* buildIndex);

    /// Builds a scene from its file (a path under content/ or an existing file), its objects
    /// held until the engine activates it; nullptr and an error on failure. The scene file
    /// loader installs itself here, so that the objects' layer needs nothing of file formats.
    using SceneBuilder = std::unique_ptr<Scene> (*)(const std::string& file,
                                                    const std::string& name, int buildIndex,
                                                    std::string& error);
    static void setSceneBuilder(SceneBuilder builder);
    /// The scene of a build entry, through the installed builder.
    static std::unique_ptr<Scene> buildScene(const BuildEntry& entry, int buildIndex,
                                             std::string& error);
};

}  // namespace eng

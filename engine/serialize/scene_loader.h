#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class GameObject;
class Scene;
class Transform;

/// Builds scenes and prefab instances from the JSON files under content/. A prefab use,
/// `{ "prefab": "prefabs/bike.json", "name": ..., "components": [ { "type": "BikeControl",
/// "activeControl": false } ] }`, may set the pose, name, tag, layer and active flag of the
/// instance and fields of the components its root already has. Widgets and animators bind
/// calls to their events as lists (event_bindings.h has the shape). A bad file is
/// rejected as a whole with one message naming the file, the line where it can, the object
/// path, the component and the field; nothing of it is left behind.
class SceneLoader {
  public:
    /// A new scene from a file (path under content/ or an existing file path; a scene of the
    /// build list, buildIndex 0 or more, only under content/); its objects are held (inactive)
    /// until the engine activates the scene. nullptr and error on failure; a file larger than
    /// Resources::kMaxTextBytes or nested deeper than a few hundred levels is refused.
    static std::unique_ptr<Scene> loadScene(const std::string& file, const std::string& name,
                                            int buildIndex, std::string& error);
    /// A new scene from JSON text (tests).
    static std::unique_ptr<Scene> loadSceneText(const std::string& text, const std::string& label,
                                                std::string& error);
    /// Builds the objects of JSON text into an existing scene and activates them (tests and
    /// tools). Returns false with an error and leaves the scene as it was on failure.
    static bool addToScene(Scene& scene, const std::string& text, const std::string& label,
                           std::string& error);
};

}  // namespace eng

#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialize/json_lines.h"

namespace eng {

class Component;
class GameObject;
class Scene;
class Transform;

/// One build of scene-file objects into a scene: objects and components are made first (held,
/// so no callback runs), then every field is filled, so references can point anywhere in the
/// file. Any fault stops the build with one message.
class SceneBuild {
  public:
    SceneBuild(Scene& scene, std::string_view text, std::string label);
    ~SceneBuild();

    /// Builds the "objects" of the text at the scene root. False on the first fault.
    bool run();
    /// Builds one prefab instance (text of a prefab file) under parent. nullptr on a fault.
    GameObject* runPrefab(Transform* parent);
    /// Releases the built roots and runs their creation and activation callbacks.
    void activate();
    /// Destroys everything built (no callback had run).
    void discard();
    const std::string& error() const { return error_; }

    /// A parsed file: its text, tree and the finder of its lines.
    struct Doc {
        std::string label;
        std::string text;
        nlohmann::json root;
        std::unique_ptr<JsonLines> lines;
        GameObject* prefabRoot = nullptr;  // set for prefab files: paths start at this root
        std::string prefabRootName;
    };

  private:
    struct Fill {
        Component* component;
        const nlohmann::json* data;
        std::string pointer;
        std::string objectPath;
        Doc* doc;
        /// Set by a prefab use rather than the component's own object, and so may name the
        /// object inside the prefab it is for.
        bool prefabOverride = false;
    };

    bool buildScene();
    GameObject* buildPrefab(Transform* parent);
    Doc* parse(std::string text, std::string label);
    bool buildObjects(Doc& doc, const nlohmann::json& list, const std::string& pointer,
                      GameObject* parent, const std::string& parentPath);
    GameObject* buildObject(Doc& doc, const nlohmann::json& data, const std::string& pointer,
                            GameObject* parent, const std::string& parentPath);
    GameObject* buildPrefabInstance(Doc& doc, const nlohmann::json& data,
                                    const std::string& pointer, GameObject* parent,
                                    const std::string& parentPath);
    bool applyObjectFields(Doc& doc, GameObject& g, const nlohmann::json& data,
                           const std::string& pointer, const std::string& path, bool isPrefabUse);
    bool overrideComponents(Doc& doc, GameObject& root, const nlohmann::json& list,
                            const std::string& pointer, const std::string& path);
    bool fillAll();
    bool parentBuilt(const GameObject* parent) const;
    GameObject* resolve(const Doc& doc, std::string_view path) const;
    bool fail(const Doc& doc, const std::string& pointer, const std::string& objectPath,
              const std::string& what);

    Scene& scene_;
    std::string rootText_;
    std::string rootLabel_;
    std::vector<std::unique_ptr<Doc>> docs_;
    std::vector<GameObject*> roots_;
    std::vector<Fill> fills_;
    std::string error_;
    /// The prefab files being built, outermost first: one that comes again includes itself.
    std::vector<std::string> prefabChain_;
};

}  // namespace eng

#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

/// A loaded scene: it owns its objects.
class Scene {
  public:
    Scene(std::string name, std::string path, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// The scene file under content/, or empty for a scene built in code.
    const std::string& path() const { return path_; }
    /// Position in the build list, or -1.
    int buildIndex() const { return buildIndex_; }

    /// A new object in this scene, at the root or under parent.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    /// Root objects in order.
    std::vector<GameObject*> rootObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    /// Removes destroyed objects.
    void removeDead();
    /// Takes an object (and its children) over from another scene.
    void adopt(GameObject& root, Scene& from);
    /// Destroys every object, running onDisable and onDestroy.
    void destroyAll();

    /// Scenes searched by find, in order: the active scene, then the objects kept across loads.
    static std::vector<Scene*> searchOrder();

  private:
    std::string name_;
    std::string path_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace eng

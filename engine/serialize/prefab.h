#pragma once
#include <memory>
#include <string>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

class GameObject;
class Transform;

/// A template of objects read from a prefab file (content/prefabs/NAME.json, the shape of a
/// scene file). Its first object is the root of each instance.
class Prefab {
  public:
    /// Loads and checks a prefab file; nullptr and error on failure.
    static std::shared_ptr<Prefab> load(const std::string& path, std::string& error);
    static std::shared_ptr<Prefab> fromText(std::string text, std::string label,
                                            std::string& error);

    /// Creates an instance in the active scene (under parent when given), at a world position
    /// and rotation; its creation and activation callbacks run at once. nullptr on failure.
    GameObject* instantiate(Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) const;
    GameObject* instantiate(Transform* parent = nullptr) const;

    const std::string& label() const { return label_; }
    const std::string& text() const { return text_; }

  private:
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    GameObject* build(Transform* parent, const Pose* pose) const;

    std::string label_;
    std::string text_;
};

}  // namespace eng

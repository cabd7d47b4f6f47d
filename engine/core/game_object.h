#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;

/// A scene object: a name, a tag, a layer, an active flag, a transform and components.
class GameObject : public Object {
  public:
    /// A new, active object at the root of the active scene.
    static GameObject& create(std::string name = "GameObject");

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active (and the object is in a running scene).
    bool activeInHierarchy() const { return scene_ != nullptr && activeInChain(); }
    /// Activation runs awake (first time) and onEnable on the hierarchy; deactivation runs
    /// onDisable and stops the timed sequences of its components.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    template <class T>
    T& addComponent() {
        auto owned = std::make_unique<T>();
        T& c = *owned;
        attach(std::move(owned));
        return c;
    }
    /// Adds a component by its registered type name; nullptr for an unknown name.
    Component* addComponent(std::string_view typeName);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending()) out.push_back(t);
        return out;
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject& g) {
            for (T* t : g.getComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// This object first, then its parents.
    template <class T>
    T* getComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The active object with this name (or '/'-separated path from the root), searching the
    /// active scene, then the objects kept across loads.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);

    /// Destroys the object (with its children) at the end of the frame, or after a delay.
    static void destroy(GameObject* object, float delaySeconds = 0);
    static void destroy(Component* component, float delaySeconds = 0);
    /// Moves a root object out of its scene so that it survives scene loads.
    static void keepAcrossLoads(GameObject& object);

    bool destroyPending() const { return destroyPending_; }

    /// Grows whenever an object anywhere gets another parent or gains or loses a component, so
    /// that a lookup up the hierarchy can keep its answer while this stays the same.
    static std::uint64_t structureVersion();

    // Engine and loader bookkeeping.
    static void structureChanged();
    GameObject(std::string name, Scene* scene);
    ~GameObject() override;
    void setScene(Scene* scene) { scene_ = scene; }
    /// While held, the object and its children count as inactive (a loader filling fields).
    void setHeld(bool held);
    bool held() const { return held_; }
    /// Runs the activation callbacks for everything active in this hierarchy.
    void activateHierarchy();
    void deactivateHierarchy(bool stopSequences);
    void markDestroyPending();
    void killForDestruction();
    /// Calls f on this object and its descendants (depth first) while f returns true.
    template <class F>
    bool visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!f(*this)) return false;
        for (Transform* c : transform_->children())
            if (!c->gameObject().visit(includeInactive, f)) return false;
        return true;
    }

  private:
    friend class Transform;
    void attach(std::unique_ptr<Component> component);
    void wakeComponent(Component& c);
    /// Active and not held, itself and every parent; worked out again only after a change.
    bool activeInChain() const { return activityStale_ ? refreshActivity() : activeInChain_; }
    bool refreshActivity() const;
    /// Marks the activity of this object and of everything below it stale.
    void activityChanged();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool held_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // A stale object has only stale children: an object is refreshed after its parent.
    mutable bool activityStale_ = true;
    mutable bool activeInChain_ = false;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject_->getComponents<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

}  // namespace eng

#include "engine/core/scene.h"

namespace eng {
template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}
template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : Scene::searchOrder())
        for (GameObject* root : s->rootObjects())
            for (T* t : root->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}
}  // namespace eng

/*
 * Builds scene objects, works out whether they are active, runs their components' callbacks and
 * takes them apart again. Activity is cached per object: a change marks the subtree stale, and the
 * next query recomputes it from the parent down. Callbacks follow from that answer, with awoken_
 * and enabledCalled_ on each component keeping awake to one call and pairing onEnable with
 * onDisable. destroy only schedules through the engine; killForDestruction does the teardown and
 * leaves the dead object in its scene's list until the scene drops it.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
// Shared by all objects. It starts at 1, so a remembered version of 0 counts as out of date.
std::uint64_t g_structureVersion = 1;
}  // namespace

std::uint64_t GameObject::structureVersion() { return g_structureVersion; }

void GameObject::structureChanged() { ++g_structureVersion; }

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    // Set before attach, which may ask for the object's activity and then reaches the parent
    // through transform_.
    transform_ = t.get();
    attach(std::move(t));
}

GameObject::~GameObject() { structureChanged(); }

GameObject& GameObject::create(std::string name) {
    return Engine::current().activeScene().createObject(std::move(name));
}

bool GameObject::refreshActivity() const {
    // The parent first, even when this object is inactive itself: see activityStale_.
    const Transform* parent = transform_->parent();
    const bool parentActive = !parent || parent->gameObject().activeInChain();
    activeInChain_ = parentActive && activeSelf_ && !held_;
    activityStale_ = false;
    return activeInChain_;
}

void GameObject::activityChanged() {
    // Below a stale object everything is stale already: repeated changes stop here.
    if (activityStale_) return;
    activityStale_ = true;
    for (Transform* child : transform_->children()) child->gameObject().activityChanged();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    if (active) {
        activeSelf_ = true;
        activityChanged();
        // Under an inactive parent only the flag changes; the callbacks wait until the parent is
        // activated and its walk comes down here.
        if (activeInHierarchy()) activateHierarchy();
    } else {
        // Read before the flag changes: afterwards the answer is false and onDisable would be
        // skipped.
        bool wasActive = activeInHierarchy();
        activeSelf_ = false;
        activityChanged();
        if (wasActive) deactivateHierarchy(true);
    }
}

// Runs no callbacks in either direction. Whoever releases an object calls activateHierarchy
// afterwards, as Scene::createObject does.
void GameObject::setHeld(bool held) {
    if (held_ == held) return;
    held_ = held;
    activityChanged();
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set before waking, since awake may already look up sibling components through
    // it.
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    structureChanged();
    if (activeInHierarchy()) wakeComponent(c);
}

Component* GameObject::addComponent(std::string_view typeName) {
    const auto* entry = ComponentRegistry::find(typeName);
    return entry ? &entry->create(*this) : nullptr;
}

// Both flags are set before their callback, so a callback that leads back here does not run it
// twice.
void GameObject::wakeComponent(Component& c) {
    if (c.destroyPending_ || &c == transform_) return;  // transforms take no callbacks
    if (!c.awoken_) {
        c.awoken_ = true;
        c.awake();
    }
    // Activity is asked again after awake, which may have disabled the component or deactivated
    // its object.
    if (c.enabled_ && !c.enabledCalled_ && activeInHierarchy()) {
        c.enabledCalled_ = true;
        c.onEnable();
        Engine::current().registerForUpdates(c);
    }
}

void GameObject::activateHierarchy() {
    if (!activeInHierarchy() || destroyPending_) return;
    // Index loops: callbacks may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        wakeComponent(*components_[i]);
        if (!activeInHierarchy()) return;  // a callback deactivated us
    }
    // A copy, since callbacks may change children_ during the walk. Children that the component
    // loop above created are in it too; waking them again finds their flags set and does nothing.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids)
        if (child->gameObject().alive()) child->gameObject().activateHierarchy();
}

void GameObject::deactivateHierarchy(bool stopSequences) {
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids) {
        GameObject& g = child->gameObject();
        // A child that is switched off itself had its onDisable earlier, so its subtree is
        // skipped.
        if (g.activeSelf_) g.deactivateHierarchy(stopSequences);
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
        if (stopSequences) Engine::current().scheduler().stopAll(&c);
    }
}

// Flags only: the objects stay alive and keep their place in the hierarchy, but activateHierarchy
// and path searches pass them over.
void GameObject::markDestroyPending() {
    destroyPending_ = true;
    for (Transform* child : transform_->children()) child->gameObject().markDestroyPending();
}

void GameObject::killForDestruction() {
    if (!alive()) return;
    // A copy, because each child removes itself from children_ as it dies. It does so only while
    // this object is alive, so markDead has to come after the children.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids) child->gameObject().killForDestruction();
    auto& engine = Engine::current();
    // Last added goes first: with three components i takes 2, 1, 0. The whole object is disabled
    // before the second loop starts, so no onDestroy runs while a sibling still awaits its
    // onDisable.
    for (std::size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.onDisable();
        }
    }
    for (std::size_t i = components_.size(); i-- > 0;) {
        Component& c = *components_[i];
        // Paired with awake: a component that never woke gets no onDestroy.
        if (c.awoken_) c.onDestroy();
        engine.scheduler().stopAll(&c);
        engine.scheduler().cancelAll(&c);
        engine.unregister(c);
        c.markDead();
    }
    if (Transform* p = transform_->parent(); p && p->gameObject().alive())
        std::erase(p->children_, transform_);
    // Refs read as empty from here on, while the memory stays until the scene's removeDead or
    // destroyAll.
    markDead();
    structureChanged();
}

GameObject* GameObject::find(std::string_view path) {
    if (!Engine::exists() || path.empty()) return nullptr;
    bool isPath = path.find('/') != std::string_view::npos;
    if (isPath && path.front() == '/') path.remove_prefix(1);
    for (Scene* scene : Scene::searchOrder()) {
        if (isPath) {
            // For "/Hud/Bar" the path is now "Hud/Bar": slash is 3, the root must be named "Hud"
            // and "Bar" is looked up below it. For "/Hud" slash is npos and the root itself is the
            // answer.
            auto slash = path.find('/');
            std::string_view rootName = path.substr(0, slash);
            for (GameObject* root : scene->rootObjects()) {
                if (root->name() != rootName) continue;
                GameObject* g = root;
                if (slash != std::string_view::npos) {
                    Transform* t = root->transform().find(path.substr(slash + 1));
                    g = t ? &t->gameObject() : nullptr;
                }
                // A miss does not end the search: another root of the same name may hold the path.
                if (g && g->activeInHierarchy() && !g->destroyPending()) return g;
            }
        } else {
            for (auto& g : scene->objects())
                if (g->alive() && g->name_ == path && g->activeInHierarchy()) return g.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    if (!Engine::exists()) return nullptr;
    for (Scene* scene : Scene::searchOrder())
        for (auto& g : scene->objects())
            if (g->alive() && g->tag_ == tag && g->activeInHierarchy()) return g.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!Engine::exists()) return out;
    for (Scene* scene : Scene::searchOrder())
        for (auto& g : scene->objects())
            if (g->alive() && g->tag_ == tag && g->activeInHierarchy()) out.push_back(g.get());
    return out;
}

void GameObject::destroy(GameObject* object, float delaySeconds) {
    if (object && object->alive()) Engine::current().scheduleDestroy(object, nullptr, delaySeconds);
}

void GameObject::destroy(Component* component, float delaySeconds) {
    if (!component || !component->alive()) return;
    // transform_ is used without a null check throughout, so the transform must live as long as
    // its object.
    if (dynamic_cast<Transform*>(component)) {
        Log::error("A transform cannot be destroyed on its own; destroy its object instead.");
        return;
    }
    Engine::current().scheduleDestroy(nullptr, component, delaySeconds);
}

void GameObject::keepAcrossLoads(GameObject& object) {
    // Whole trees move: passing a child takes its root and everything below it along.
    GameObject& root = object.transform().root().gameObject();
    auto& engine = Engine::current();
    if (root.scene_ && root.scene_ != &engine.keptScene())
        engine.keptScene().adopt(root, *root.scene_);
}

}  // namespace eng

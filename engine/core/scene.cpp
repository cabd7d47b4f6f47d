/*
 * Owns the objects of a scene in one flat list, whatever their depth; the hierarchy itself lives
 * in the transforms. Dead objects stay listed until removeDead, so walks over the list check
 * alive().
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

Scene::Scene(std::string name, std::string path, int buildIndex)
    : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(std::move(name), this));
    GameObject& g = *objects_.back();
    if (parent) {
        // Build the object while held so that its callbacks run once it sits under its parent.
        g.setHeld(true);
        // Left unheld, the object would still count as a root here, and as active even under an
        // inactive parent.
        g.transform().setParent(&parent->transform(), false);
        g.setHeld(false);
        g.activateHierarchy();
    }
    return g;
}

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& g : objects_)
        if (g->alive() && !g->transform().parent()) roots.push_back(g.get());
    return roots;
}

void Scene::removeDead() {
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g->alive(); });
}

// Only the owning pointers change hands, so addresses and Refs stay valid and no callbacks run.
// The visit includes inactive objects, which would otherwise stay behind in the old scene.
void Scene::adopt(GameObject& root, Scene& from) {
    std::vector<GameObject*> moving;
    root.visit(true, [&](const GameObject& g) {
        moving.push_back(const_cast<GameObject*>(&g));
        return true;
    });
    for (GameObject* g : moving) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [g](const std::unique_ptr<GameObject>& p) { return p.get() == g; });
        if (it == from.objects_.end()) continue;
        objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        g->setScene(this);
    }
}

void Scene::destroyAll() {
    // Each root takes its descendants with it. Memory is freed only afterwards, so callbacks can
    // still reach objects that are already dead.
    for (GameObject* root : rootObjects()) root->killForDestruction();
    objects_.clear();
}

std::vector<Scene*> Scene::searchOrder() {
    auto& engine = Engine::current();
    return {&engine.activeScene(), &engine.keptScene()};
}

}  // namespace eng

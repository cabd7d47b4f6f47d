/*
 * Drives the game frame by frame and owns the scenes, the systems and the update list. runFrame()
 * advances the clock, runs starts and the fixed steps that are due, then updates, scheduled calls,
 * late updates and rendering. Destruction and scene loads are only requested during these phases;
 * endOfFrame() carries them out when no update loop is walking the list. Until then, null holes
 * stand in for components that were unregistered.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/background_file_writer.h"
#include "engine/platform/log.h"

namespace eng {

namespace {
Engine* g_current = nullptr;
}

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", "", -1)),
      kept_(std::make_unique<Scene>("KeptAcrossLoads", "", -1)),
      previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Teardown runs callbacks that may ask for Engine::current(), so this engine is made current
    // even if another one is. Scenes go before systems, which the callbacks may still use.
    // Afterwards the other engine returns, or previous_ if this one was current.
    Engine* saved = g_current;
    g_current = this;
    Clock* savedClock = clock_.makeCurrent();
    active_->destroyAll();
    kept_->destroyAll();
    scheduler().clear();
    systems_.clear();
    systemIndex_.clear();
    Clock::restore(savedClock);
    g_current = saved == this ? previous_ : saved;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::addSystem(std::unique_ptr<EngineSystem> system, std::type_index key) {
    auto it = systemIndex_.find(key);
    if (it != systemIndex_.end()) {
        // The replacement takes the old position, so it keeps its place in the frame order; the
        // index must then point to the new object.
        auto pos = std::find_if(systems_.begin(), systems_.end(),
                                [&](auto& s) { return s.get() == it->second; });
        *pos = std::move(system);
        it->second = pos->get();
        return;
    }
    systemIndex_[key] = system.get();
    systems_.push_back(std::move(system));
}

void Engine::runFrame(float unscaledSeconds) {
    if (!(unscaledSeconds >= 0)) unscaledSeconds = 0;  // also catches NaN
    timeState().frameCount++;
    timeState().unscaledDeltaTime = unscaledSeconds;
    timeState().unscaledTime += unscaledSeconds;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a frame of 0.4 s
    // gives 0.05 s.
    timeState().deltaTime =
        std::min(unscaledSeconds, timeState().maximumDeltaTime) * timeState().timeScale;
    timeState().scaledTime += timeState().deltaTime;

    runStarts();
    runFixedSteps();
    // Indexed, because a callback may add a system through system() and reallocate the vector.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame();
    // A second pass, so components created in the fixed steps start before this frame's update.
    runStarts();
    forEachUpdatable(&Component::update);
    scheduler().runDueCalls(timeState().scaledTime);
    scheduler().runDueSequences();
    forEachUpdatable(&Component::lateUpdate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->render();
    endOfFrame();
}

void Engine::runStarts() {
    // Start may create objects whose components queue up too; run until the queue is empty.
    while (!startQueue_.empty()) {
        std::vector<Component*> queue;
        queue.swap(startQueue_);
        for (Component* c : queue) {
            if (!c || c->started_ || !c->alive()) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
            c->started_ = true;
            c->start();
        }
    }
}

void Engine::runFixedSteps() {
    const double step = TimeState::kFixedStep;
    // Steps are counted from total time, so remainders carry over: at 0.05 s with a 0.02 s step,
    // floor(2.5) gives 2. The small addend keeps a quotient such as 2.9999999 from losing a step.
    auto due = static_cast<std::int64_t>(std::floor(timeState().scaledTime / step + 1e-6));
    while (timeState().fixedSteps < due) {
        timeState().fixedSteps++;
        timeState().fixedTime = static_cast<double>(timeState().fixedSteps) * step;
        timeState().inFixedStep = true;
        forEachUpdatable(&Component::fixedUpdate);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->fixedStep(TimeState::kFixedStep);
        timeState().inFixedStep = false;
    }
}

void Engine::forEachUpdatable(void (Component::*callback)()) {
    // The count is fixed beforehand, so components registered during the pass wait for the next
    // one; indices survive the vector growing.
    const std::size_t count = updatables_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = updatables_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) (c->*callback)();
    }
}

void Engine::registerForUpdates(Component& c) {
    if (c.updateSlot_ < 0) {
        c.updateSlot_ = static_cast<int>(updatables_.size());
        updatables_.push_back(&c);
    }
    if (!c.started_) startQueue_.push_back(&c);
}

void Engine::unregister(Component& c) {
    if (c.updateSlot_ >= 0) updatables_[c.updateSlot_] = nullptr;
    c.updateSlot_ = -1;
    std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
}

int Engine::updatableCount() const {
    return static_cast<int>(std::count_if(updatables_.begin(), updatables_.end(),
                                          [](Component* c) { return c != nullptr; }));
}

void Engine::scheduleDestroy(GameObject* object, Component* component, float delay) {
    if (delay > 0) {
        Ref<GameObject> o(object);
        Ref<Component> c(component);
        // The call has no owning component, and the references are tested again when it comes due.
        scheduler().invoke(ScheduleOwner{}, "", timeState().scaledTime + delay, 0, [this, o, c] {
            if (o) scheduleDestroy(o.get(), nullptr, 0);
            if (c) scheduleDestroy(nullptr, c.get(), 0);
        });
        return;
    }
    // Only marks; the removal waits until destroyPending() runs at the end of the frame.
    if (object) object->markDestroyPending();
    if (component) component->destroyPending_ = true;
    GameObject::structureChanged();
    destroyRequested_ = true;
}

void Engine::destroyPending() {
    while (destroyRequested_) {
        // Cleared first, so a destruction requested by a callback below brings another round.
        destroyRequested_ = false;
        for (Scene* scene : {active_.get(), kept_.get()}) {
            std::vector<GameObject*> dying;
            for (auto& g : scene->objects()) {
                if (!g->alive()) continue;
                Transform* parent = g->transform().parent();
                bool parentDying = parent && parent->gameObject().destroyPending();
                // Only the top of a marked branch is collected, and the killing waits until the
                // list has been walked.
                if (g->destroyPending() && !parentDying) dying.push_back(g.get());
            }
            for (GameObject* g : dying) g->killForDestruction();
            for (auto& g : scene->objects()) {
                if (!g->alive()) continue;
                auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(g->components());
                for (auto& c : comps) {
                    if (!c->destroyPending_ || !c->alive()) continue;
                    if (c->enabledCalled_) {
                        c->enabledCalled_ = false;
                        c->onDisable();
                    }
                    if (c->awoken_) c->onDestroy();
                    // The scheduler and the update list know the component by its address, so both
                    // must let go before it is freed below.
                    scheduler().stopAll(c.get());
                    scheduler().cancelAll(c.get());
                    unregister(*c);
                    c->markDead();
                }
                if (std::erase_if(
                        comps, [](const std::unique_ptr<Component>& c) { return !c->alive(); }) > 0)
                    GameObject::structureChanged();
            }
            scene->removeDead();
        }
    }
}

void Engine::compactUpdatables() {
    // Unregistering leaves a hole so that the update loop's indices stay valid mid-frame.
    std::erase(updatables_, nullptr);
    // [A, null, C] has closed to [A, C], so C's slot goes from 2 to 1 and must be rewritten.
    for (std::size_t i = 0; i < updatables_.size(); ++i)
        updatables_[i]->updateSlot_ = static_cast<int>(i);
}

void Engine::endOfFrame() {
    destroyPending();
    compactUpdatables();
    advanceAsyncLoad();
    applySceneLoad();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
}

void Engine::requestSceneLoad(std::unique_ptr<Scene> scene, std::shared_ptr<AsyncOperation> op) {
    pendingScene_ = std::move(scene);
    pendingOp_ = std::move(op);
}

void Engine::requestAsyncLoad(SceneBuild build, std::shared_ptr<AsyncOperation> op) {
    asyncLoad_ = std::make_unique<AsyncLoad>();
    asyncLoad_->build = std::move(build);
    asyncLoad_->op = std::move(op);
}

std::shared_ptr<AsyncOperation> Engine::asyncLoadInProgress() const {
    if (asyncLoad_) return asyncLoad_->op;
    return pendingOp_;
}

void Engine::advanceAsyncLoad() {
    if (!asyncLoad_) return;
    AsyncLoad& load = *asyncLoad_;
    // One stage a frame: report 0.1, build the scene, then hand it over. A failed build finishes
    // the operation too, and the active scene stays.
    switch (load.stage++) {
        case 0:
            load.op->setProgress(0.1f);
            return;
        case 1: {
            std::string error;
            load.scene = load.build(error);
            if (!load.scene) {
                Log::error(error);
                load.op->finish();
                asyncLoad_.reset();
                return;
            }
            load.op->setProgress(0.9f);
            return;
        }
        default:
            requestSceneLoad(std::move(load.scene), load.op);
            asyncLoad_.reset();
    }
}

void Engine::applySceneLoad() {
    if (!pendingScene_) return;
    // Taken out first, so a load requested while the new scene wakes stays pending for the next
    // frame.
    auto scene = std::move(pendingScene_);
    auto op = std::move(pendingOp_);
    activateScene(std::move(scene));
    if (op) op->finish();
}

void Engine::activateScene(std::unique_ptr<Scene> scene) {
    // A scene change hides a short wait: what the old scene saved is on disk before the next
    // one starts.
    BackgroundFileWriter::flush();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->sceneUnloading(*active_);
    std::unique_ptr<Scene> old = std::move(active_);
    // The new scene is already active while the old one is destroyed, so callbacks of the old
    // objects see it through activeScene().
    active_ = std::move(scene);
    old->destroyAll();
    old.reset();
    compactUpdatables();
    timeState().levelLoadTime = timeState().scaledTime;
    std::vector<GameObject*> roots = active_->rootObjects();
    // Every root is released before the first is activated; a root that is no longer alive when
    // its turn comes is skipped.
    for (GameObject* root : roots) root->setHeld(false);
    for (GameObject* root : roots)
        if (root->alive()) root->activateHierarchy();
}

}  // namespace eng

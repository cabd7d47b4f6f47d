#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/time/async_operation.h"
#include "engine/time/clock.h"

namespace eng {

class Component;
class GameObject;
class Scene;

/// The running engine: scenes, clocks, scheduled calls and back-end systems. One frame is
/// runFrame(); see the frame order in the architecture notes. There is one current engine at a
/// time (tests make their own).
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    /// Runs one frame of the given unscaled length in seconds.
    void runFrame(float unscaledSeconds);

    TimeState& timeState() { return clock_.state(); }
    const TimeState& timeState() const { return clock_.state(); }
    Scheduler& scheduler() { return clock_.scheduler(); }
    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return *kept_; }

    /// The system of type T, created (default-constructed) on first use.
    template <class T>
    T& system() {
        auto it = systemIndex_.find(typeid(T));
        if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& s = *owned;
        addSystem(std::move(owned), typeid(T));
        return s;
    }
    template <class T>
    T* findSystem() {
        auto it = systemIndex_.find(typeid(T));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    /// Installs a system under the type key (for a back-end chosen at start-up).
    void addSystem(std::unique_ptr<EngineSystem> system, std::type_index key);

    // Scene loads (used by SceneManager).
    void requestSceneLoad(std::unique_ptr<Scene> scene, std::shared_ptr<AsyncOperation> op);
    /// Starts an asynchronous load: build makes the scene (or nullptr and an error) over the
    /// next frames, and the operation reports the progress.
    using SceneBuild = std::function<std::unique_ptr<Scene>(std::string& error)>;
    void requestAsyncLoad(SceneBuild build, std::shared_ptr<AsyncOperation> op);
    /// The asynchronous load under way, or null.
    std::shared_ptr<AsyncOperation> asyncLoadInProgress() const;
    /// Replaces the active scene now (tests and the headless start).
    void activateScene(std::unique_ptr<Scene> scene);

    // Component bookkeeping (used by GameObject).
    void registerForUpdates(Component& c);
    void unregister(Component& c);
    void scheduleDestroy(GameObject* object, Component* component, float delay);

    /// When true, onEnable/awake callbacks are not run (the loader builds held objects).
    int updatableCount() const;

  private:
    void runStarts();
    void runFixedSteps();
    void forEachUpdatable(void (Component::*callback)());
    void endOfFrame();
    void destroyPending();
    /// Closes the holes unregistered components left in the update list.
    void compactUpdatables();
    void applySceneLoad();
    void advanceAsyncLoad();

    Clock clock_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> kept_;
    std::vector<Component*> updatables_;
    std::vector<Component*> startQueue_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex_;
    std::unique_ptr<Scene> pendingScene_;
    std::shared_ptr<AsyncOperation> pendingOp_;
    struct AsyncLoad {
        SceneBuild build;
        std::shared_ptr<AsyncOperation> op;
        int stage = 0;
        std::unique_ptr<Scene> scene;
    };
    std::unique_ptr<AsyncLoad> asyncLoad_;
    bool destroyRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace eng

#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/time/scheduler.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

/// Base of every component. A component belongs to one scene object, has an enabled flag of
/// its own and receives the engine's callbacks:
///   awake        once, when its object first becomes active in the hierarchy (creation)
///   onEnable     each time it becomes enabled and active (activation)
///   start        once, before its first update or fixed step
///   fixedUpdate  every fixed step (0.02 s of scaled time), while enabled and active
///   update       every frame, while enabled and active
///   lateUpdate   every frame after all updates
///   onDisable    when it stops being enabled and active (deactivation)
///   onDestroy    when it is destroyed, if it was ever awake
/// plus the trigger and collision notifications of the physics step.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    /// Enables or disables the component, calling onEnable / onDisable when its object is
    /// active in the hierarchy.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    /// Lists the component's scene-facing fields for scene files (nothing by default).
    virtual void reflect(FieldVisitor&) {}
    /// The registered type name ("BikeControl"), or the C++ name when unregistered.
    std::string typeName() const;

    // Lifecycle callbacks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // Delayed and repeating calls, in scaled time. The name lets a caller cancel or ask for it.
    // They keep running while the object is inactive and end when the component is destroyed.
    void invoke(std::string name, float delaySeconds, std::function<void()> call);
    void invokeRepeating(std::string name, float delaySeconds, float rateSeconds,
                         std::function<void()> call);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;

    /// Starts a timed sequence owned by this component; it runs at once up to its first wait.
    /// It stops when the object is deactivated or the component destroyed.
    SequenceHandle startSequence(Sequence sequence);
    void stopSequence(const SequenceHandle& handle);
    void stopAllSequences();

    // Engine bookkeeping; not for game code.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool destroyPending() const { return destroyPending_; }

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class Engine;
    /// What the scheduler keys this component's calls and sequences by.
    ScheduleOwner scheduleOwner() const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
    bool destroyPending_ = false;
    int updateSlot_ = -1;
};

}  // namespace eng

#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/collider_geometry.h"

namespace eng {

class ColliderProxy;
class Rigidbody;

/// Base of every shape that takes part in physics. A collider belongs to the nearest rigid
/// body on its object or its parents (and moves with it), or is static. It takes part while it
/// is enabled and its object is active. A trigger collider does not push anything; instead
/// the components of both objects (and of the rigid body's object when that is another one)
/// get onTriggerEnter / onTriggerExit when another collider starts and stops overlapping it.
class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    /// The rigid body this collider belongs to, or nullptr when it is static. Looked up again
    /// only after the hierarchy or a component set changed somewhere.
    Rigidbody* attachedRigidbody() const;

    /// The shape in local coordinates (before the object's scale).
    virtual ColliderGeometry geometry() const = 0;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // World bookkeeping; not for game code.
    ColliderProxy* proxy() const { return proxy_.get(); }
    std::unique_ptr<ColliderProxy>& proxySlot() { return proxy_; }

  protected:
    Collider();
    /// Tells the world that geometry() changed; the shape is rebuilt before the next step or
    /// ray cast.
    void geometryChanged();
    /// Sets one geometry field and tells the world.
    template <class T>
    void change(T& field, T value) {
        field = value;
        geometryChanged();
    }

  private:
    bool isTrigger_ = false;
    std::unique_ptr<ColliderProxy> proxy_;
    mutable Rigidbody* body_ = nullptr;
    mutable std::uint64_t bodyVersion_ = 0;  // the structure version body_ was found at
};

}  // namespace eng

#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {

enum class Space { World, Self };

/// Position, rotation and scale of a scene object, relative to its parent. Every object has
/// exactly one, its first component.
class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        poseChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        poseChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        poseChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) {
        localRotation_ = Quaternion::Euler(deg);
        poseChanged();
    }

    /// World-space pose.
    Vector3 position() const { return worldPose().position; }
    void setPosition(Vector3 world);
    Quaternion rotation() const { return worldPose().rotation; }
    void setRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
    void setPositionAndRotation(Vector3 world, Quaternion rotation);
    /// Product of the scales up the hierarchy (exact without rotated, non-uniform parents).
    Vector3 lossyScale() const { return worldPose().scale; }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name, or by a path of names separated by '/'.
    Transform* find(std::string_view nameOrPath) const;
    Transform& root();
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    /// Rotates a direction (no scale).
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const;
    /// Rotates and scales a vector (no translation).
    Vector3 transformVector(Vector3 local) const;

    void translate(Vector3 delta, Space relativeTo = Space::Self);
    void rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  private:
    friend class GameObject;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    /// The world pose, worked out again only after a change to this transform or a parent.
    const WorldPose& worldPose() const {
        if (worldStale_) refreshWorldPose();
        return world_;
    }
    void refreshWorldPose() const;
    /// Marks the world pose of this transform and of everything below it stale.
    void poseChanged();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A stale transform has only stale children: a pose is refreshed after its parent's.
    mutable WorldPose world_;
    mutable bool worldStale_ = true;
};

}  // namespace eng

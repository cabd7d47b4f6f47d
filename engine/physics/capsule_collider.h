#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A capsule around `center` along a local axis (direction 0 = x, 1 = y, 2 = z); height is
/// the full length including both half-sphere caps and is at least 2 * radius.
class CapsuleCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 local);
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    ColliderGeometry geometry() const override;
    void reflect(FieldVisitor& v) override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace eng

#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A sphere around `center`; its world radius is radius times the largest scale component.
class SphereCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 local);
    float radius() const { return radius_; }
    void setRadius(float radius);

    ColliderGeometry geometry() const override;
    void reflect(FieldVisitor& v) override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace eng

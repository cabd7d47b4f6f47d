#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// A box, centred at `center` in local coordinates, `size` long along the local axes.
class BoxCollider : public Collider {
  public:
    Vector3 center() const { return center_; }
    void setCenter(Vector3 local);
    /// Full size along local x, y, z (world size is this times the object's scale).
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);

    ColliderGeometry geometry() const override;
    void reflect(FieldVisitor& v) override;

  private:
    Vector3 center_;
    Vector3 size_ = Vector3::one();
};

}  // namespace eng

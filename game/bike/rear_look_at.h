#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace eng {
class FieldVisitor;
class Transform;
}  // namespace eng

/// Keeps a part (a rear shock, a chain guard) pointing along the line from target to it,
/// shifted by position, all in the parent's local space.
class RearLookAt : public eng::Component {
  public:
    eng::Ref<eng::Transform> target;
    /// Offset added to the line, local units.
    eng::Vector3 position;

    void reflect(eng::FieldVisitor& v) override;
    void update() override;
};

#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace eng {
class FieldVisitor;
}

/// A coloured marker shown only while editing a scene (wheel mounts, camera views); it does
/// nothing while the game runs.
class GizmoObject : public eng::Component {
  public:
    eng::Color GColor = eng::Color::white();
    /// Marker size, world units.
    float GSize = 1;

    void reflect(eng::FieldVisitor& v) override;
};

#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class FieldVisitor;
class GameObject;
class WheelCollider;
}  // namespace eng
class Skidmarks;

/// Lays skid marks under one wheel collider: every physics step while enabled, a section where
/// the tyre slides sideways more than startSlipValue. The bike switches it on while its wheel
/// touches ground.
class WheelSkidmarks : public eng::Component {
  public:
    /// Root of the wheel's hierarchy; its rigid body's velocity leads the marks.
    eng::Ref<eng::GameObject> skidCaller;
    /// Sideways slip (0..1) above which marks are laid.
    float startSlipValue = 0.4f;
    /// The scene's skid marks.
    eng::Ref<Skidmarks> skidmarks;
    /// Sequence number of this wheel's previous section, -1 when no trail runs.
    int lastSkidmark = -1;
    /// The wheel collider on this object.
    eng::Ref<eng::WheelCollider> wheel_col;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
    void fixedUpdate() override;
};

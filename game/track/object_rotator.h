#pragma once
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

/// Turns a prop about one local axis at a constant speed, every frame, keeping its other two
/// angles as they were in the scene.
class ObjectRotator : public eng::Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis RotateAxis = Axis::X;
    /// Degrees per second; negative turns the other way.
    float RotarSpeed = 0;
    /// The current angle, degrees, within (-360, 360).
    float rotateDegree = 0;
    /// The object's local Euler angles when the rotator was created.
    eng::Vector3 OriginalRotate;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;
};

inline std::array<std::string_view, 3> enumNames(ObjectRotator::Axis) { return {"X", "Y", "Z"}; }

#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class FieldVisitor;
class Transform;
}  // namespace eng

/// Hands rider control and the follow camera to one of several bikes in a scene.
class BikeSwitch : public eng::Component {
  public:
    /// The bikes, each carrying a BikeControl.
    std::vector<eng::Ref<eng::Transform>> Bikes;
    /// The camera carrying the BikeCamera.
    eng::Ref<eng::Transform> MyCamera;

    /// Gives control and the camera to bike number current (an index into Bikes); every other
    /// bike loses control. A number outside Bikes leaves no bike in control.
    void CurrentBikeActive(int current);

    void reflect(eng::FieldVisitor& v) override;
};

#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Rigidbody;
}

/// An air zone. While the bike is inside, the rider's controls are off; on entry the bike gets
/// one strong push along the zone's right-hand direction. The bike's collider sits two levels
/// below the bike's root, which holds its rigid body and its BikeControl.
class AirCode : public eng::Component {
  public:
    /// Push given on entry, world units, along the zone's local +x.
    static constexpr float kPush = 2000000.0f;

    /// The rigid body of the bike that entered last.
    eng::Ref<eng::Rigidbody> BikeRigid;

    void reflect(eng::FieldVisitor& v) override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    void setBikeControl(bool on);
};

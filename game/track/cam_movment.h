#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/kits/tween_handle.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

/// A stunt volume. When the bike enters, the game slows to half speed and a cinematic camera
/// takes over from the follow camera's pose and flies ahead while watching the bike; when the
/// bike leaves, the camera flies back in heavy slow motion and hands over again. The follow
/// camera keeps running underneath: the cinematic one has the higher depth and draws over it.
class CamMovment : public eng::Component {
  public:
    /// The cinematic camera; inactive except during a flight.
    eng::Ref<eng::GameObject> cam;
    /// The gameplay follow camera the flight starts from and returns to.
    eng::Ref<eng::GameObject> rccCam;
    /// While true, `cam` turns to face `lookTarget` after each frame's updates.
    bool camLook = false;
    /// The bike object that entered the volume.
    eng::Ref<eng::GameObject> lookTarget;
    /// Where the outward flight ends: the volume's first child.
    eng::Ref<eng::Transform> movementPosition;
    /// The outward flight; the return waits for it.
    eng::TweenHandle firstTween;
    /// Length of the outward flight, seconds of scaled time.
    float movementTime = 1.0f;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void lateUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

  private:
    eng::Sequence secondMovement();
};

#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
}

/// Sits on the bike and reacts to three kinds of track volume: moving-track triggers (tag
/// "TrackTrigger"), the finish (tag "win") and the coin reset (object "ResetCoins"). It finds
/// the finish camera and the celebration effect itself.
class LevelControlScript : public eng::Component {
  public:
    /// The camera that shows the finish (the object named "FinalCamera").
    eng::Ref<eng::GameObject> FinalCamera;
    /// The celebration effect holder (the first object tagged "WinParticles").
    eng::Ref<eng::GameObject> WinParticles;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void onTriggerEnter(eng::Collider& other) override;

  private:
    void moveTrack(eng::GameObject& trigger);
    void win(eng::GameObject& finish);
    void showFinalCamera();
    void resetCoins();
};

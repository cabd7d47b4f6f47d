#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/track/intro_hand_over.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng

/// The level intro on a sliding start platform: the bike stands on the platform while it slides
/// into place under the intro camera; at 10.6 s the gameplay camera takes over, at 15.1 s the
/// player gets control, and a second later level 1 may start the tutorial, once per
/// installation. Timed from the component's creation, in scaled time; a skip runs the rest at
/// seven times speed.
class StartPositionController : public eng::Component {
  public:
    /// The sliding start platform (it carries a TrackMovement).
    eng::Ref<eng::GameObject> StartingPoints;
    /// The bike, found by the name "Player" at creation.
    eng::Ref<eng::GameObject> Player;
    eng::Ref<eng::GameObject> PlayerCamera;
    eng::Ref<eng::GameObject> StartCamera;
    eng::Ref<eng::GameObject> CountText;
    eng::Ref<eng::GameObject> ControllerCanvas;
    /// The level's two water volumes; their box colliders switch on at the hand-over.
    eng::Ref<eng::GameObject> Water;
    eng::Ref<eng::GameObject> Water2;
    eng::Ref<eng::GameObject> SkipButton;
    /// The tutorial's instruction cubes, inactive until the tutorial starts.
    eng::Ref<eng::GameObject> TutorialColliders;
    /// Holds the tutorial, switched off until it starts.
    eng::Ref<eng::GameObject> TutorialObject;

    /// The time scale of a skipped intro.
    static constexpr float kSkipTimeScale = intro::kSkipTimeScale;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    /// The skip button: the rest of the intro runs at seven times speed.
    void Skip();
    /// Puts the bike on the platform and sets the platform sliding.
    void Call();
    void Show();
    void LookAt();
    /// Switches to the gameplay camera.
    void TextAnimation();
    /// Hands control to the player.
    void EnableCanvas();
    /// Starts the tutorial on the first play of level 1.
    void Instructions();

  private:
    void startTutorial();
};

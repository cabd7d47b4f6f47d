#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng

/// The level intro on a carried start platform: the intro camera watches a display model of the
/// chosen bike while the platform rides its carrier; at 9.85 s the platform is set down, at 10 s
/// the real bike takes the display model's place on the gameplay camera, and at 14.5 s the
/// player gets control. Timed from the component's creation, in scaled time.
class SecondScene : public eng::Component {
  public:
    /// The start platform, detached from its carrier near the end.
    eng::Ref<eng::GameObject> StartingPoints;
    /// The real bike, found by the name "Player" at creation.
    eng::Ref<eng::GameObject> Player;
    eng::Ref<eng::GameObject> PlayerCamera;
    eng::Ref<eng::GameObject> StartCamera;
    eng::Ref<eng::GameObject> CountText;
    eng::Ref<eng::GameObject> ControllerCanvas;
    /// The level's two water volumes; their box colliders switch on at the hand-over.
    eng::Ref<eng::GameObject> Water;
    eng::Ref<eng::GameObject> Water2;
    /// What the intro camera watches.
    eng::Ref<eng::GameObject> tempPosition;
    /// Where the real bike is placed when the intro ends.
    eng::Ref<eng::GameObject> StartingPosition;
    eng::Ref<eng::GameObject> SkipButton;
    /// Display models of the bikes, by bike number.
    std::vector<eng::Ref<eng::GameObject>> tempPlayer;

    /// Height of the start platform once it is set down.
    static constexpr float kPlatformHeight = 28.15f;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void update() override;

    /// The skip button, as on the other intro: the rest runs at seven times speed.
    void Skip();
    /// Swaps the real bike for the chosen bike's display model.
    void playerobj();
    /// Shows the skip button.
    void Show();
    /// Sets the start platform down off its carrier.
    void StopMovement();
    /// Switches to the real bike on the gameplay camera.
    void TextAnimation();
    /// The bike's rigid body is dynamic again.
    void DisableKine();
    /// Hands control to the player.
    void EnableCanvas();

  private:
    /// The chosen bike's display model, or nullptr (with an error).
    eng::GameObject* displayModel() const;
    void setBikeKinematic(bool kinematic);
};

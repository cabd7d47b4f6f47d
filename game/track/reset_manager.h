#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/track_links.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

/// The scene's respawn manager, on the object named "GameManager". It holds the level's respawn
/// budget and its counter on screen, puts the bike back at its checkpoint after a fall into the
/// water, shows the checkpoint label, polls the bike's upright reset every 3 s, and answers the
/// revive panel's two buttons.
class ResetManager : public eng::Component, public CheckpointNoticeLink {
  public:
    /// The bike's root object; found by the name "Player" on creation.
    eng::Ref<eng::GameObject> Player;
    /// The checkpoint-reached label; its TweenAnimation plays while it shows.
    eng::Ref<eng::GameObject> CheckPointText;
    /// Switched on when the level starts.
    eng::Ref<eng::GameObject> BlackScreen;
    /// The revive offer with its yes and no buttons.
    eng::Ref<eng::GameObject> RevivePanel;
    /// Shows the respawns left.
    eng::Ref<eng::Text> ResetText;

    /// Respawns left in the current level, shared by every instance; 3 again with each new one.
    static inline int ResetInt = 3;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;

    /// Puts the bike back at its checkpoint if a respawn is left; always refreshes the counter
    /// and sets time going again.
    void ResetFunction();
    /// Lets physics move the bike again after a respawn.
    void UnKinematic();
    /// Shows and animates the checkpoint label; it goes again 1.5 s (scaled) later.
    void ShowCheckPointText() override;
    /// Hides the checkpoint label.
    void Hide();
    /// No respawn left: freezes time and fails the level in the water.
    void rewardCheck();
    /// Revive: one more respawn, used at once (after the rewarded ad, when there is one).
    void OnYesClick();
    /// No revive: closes the panel and fails the level in the water.
    void OnNoClick();
    /// Stands the bike back on its wheels if it lies tipped over (called every 3 s).
    void ResetPlayer();

    /// Checkpoints reported since creation.
    int checkPointsShown() const { return checkPointsShown_; }

  private:
    void showCounter();
    /// The bike, looked up again while it has not been found.
    eng::GameObject* player();
    /// The bike's checkpoint, or the level's start point before it has one.
    static eng::GameObject* checkpointOf(eng::GameObject& bike);
    void respawnAtCheckpoint();
    /// The final failure of the scene's "Water" object.
    void failInTheWater();

    int checkPointsShown_ = 0;
};

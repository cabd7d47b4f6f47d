#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/track_links.h"

namespace eng {
class GameObject;
}

/// The scene's respawn manager, on the object named "GameManager". For now it holds what the
/// bike reports on reaching a checkpoint: it shows the checkpoint label for 1.5 s. Respawns,
/// the revive panel and the reset poll come with its own work.
class ResetManager : public eng::Component, public CheckpointNoticeLink {
  public:
    /// The checkpoint-reached label.
    eng::Ref<eng::GameObject> CheckPointText;

    void reflect(eng::FieldVisitor& v) override;

    /// Shows the checkpoint label and hides it again 1.5 s (scaled) later.
    void ShowCheckPointText() override;
    /// Hides the checkpoint label.
    void Hide();
    /// Checkpoints reported since creation.
    int checkPointsShown() const { return checkPointsShown_; }

  private:
    int checkPointsShown_ = 0;
};

#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/state/track_links.h"

/// The gameplay scene's narrator, reached through its static `instance`. For now it only
/// announces, in the log, the checkpoint event the bike raises and the next-level event of the
/// gameplay controller; the clip lists and the other events come with the narrator's own work.
class VoiceOverController : public eng::Component, public VoiceOverLink {
  public:
    /// The scene's narrator; empty when there is none (or it was destroyed with its scene).
    static eng::Ref<VoiceOverController> instance;

    /// Publishes this narrator as `instance`, or removes a second one's object.
    void awake() override;
    void onDestroy() override;

    /// The bike passed a checkpoint.
    void CheckPointVoiceOver() override;
    /// Checkpoint voice-overs asked for since creation.
    int checkPointCalls() const { return checkPointCalls_; }
    /// The player moves on to the next level.
    void NextLevelVoiceOver() override;
    /// Next-level voice-overs asked for since creation.
    int nextLevelCalls() const { return nextLevelCalls_; }

    /// The bike was put back at its checkpoint.
    void RespawnVoiceOver() override;
    /// Respawn voice-overs asked for since creation.
    int respawnCalls() const { return respawnCalls_; }
    /// The level was lost in the water.
    void FailVoiceOver() override;
    /// Failure voice-overs asked for since creation.
    int failCalls() const { return failCalls_; }

  private:
    int respawnCalls_ = 0;
    int failCalls_ = 0;
    int checkPointCalls_ = 0;
    int nextLevelCalls_ = 0;
};

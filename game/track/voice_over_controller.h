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
    /// The bike entered a stunt volume.
    void StuntLevelVoiceOver();
    /// Stunt voice-overs asked for since creation.
    int stuntCalls() const { return stuntCalls_; }
    /// The bike reached the finish.
    void WinLevelVoiceOver();
    /// Win voice-overs asked for since creation.
    int winCalls() const { return winCalls_; }

  private:
    int checkPointCalls_ = 0;
    int nextLevelCalls_ = 0;
    int stuntCalls_ = 0;
    int winCalls_ = 0;
};

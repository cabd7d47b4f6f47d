#pragma once

/// What the bike and the gameplay controller tell the track's components. The track's
/// components sit above both (they respawn the bike and report to the controller), so the calls
/// that go the other way pass through these two interfaces.

/// The scene's narrator (the voice-over controller implements it and publishes itself).
class VoiceOverLink {
  public:
    virtual ~VoiceOverLink() = default;
    /// The bike passed a checkpoint.
    virtual void CheckPointVoiceOver() = 0;
    /// The player moves on to the next level.
    virtual void NextLevelVoiceOver() = 0;
    /// The level intro has handed the bike to the player. A narrator without a level-start
    /// clip says nothing.
    virtual void StartLevelVoiceOver() {}
    /// The bike was put back at its checkpoint after a fall into the water.
    virtual void RespawnVoiceOver() = 0;
    /// The level was lost in the water.
    virtual void FailVoiceOver() = 0;

    /// The scene's narrator, or nullptr when there is none.
    static VoiceOverLink* current() { return current_; }
    /// The narrator publishes itself when it wakes and withdraws when it goes.
    static void publish(VoiceOverLink* narrator) { current_ = narrator; }
    static void withdraw(VoiceOverLink* narrator) {
        if (current_ == narrator) current_ = nullptr;
    }

  private:
    static inline VoiceOverLink* current_ = nullptr;
};

/// The respawn manager on the scene's "GameManager" object, as the bike sees it: found there
/// with getComponent<CheckpointNoticeLink>().
class CheckpointNoticeLink {
  public:
    virtual ~CheckpointNoticeLink() = default;
    /// Shows the checkpoint-reached label for a moment.
    virtual void ShowCheckPointText() = 0;
};

#pragma once
#include <functional>

/// What the scene controllers ask of the ad manager. The ad manager component implements it and
/// lives across scene loads; the controllers reach it through current().
class AdManagerLink {
  public:
    virtual ~AdManagerLink() = default;

    /// Shows an interstitial if one is ready; never waits for one.
    virtual void ShowInterstitial() = 0;
    /// Shows the banner at the top of the screen.
    virtual void ShowBannerTop() = 0;
    virtual void HideBanner() = 0;
    /// Shows the medium-rectangle view.
    virtual void ShowMrecView() = 0;
    virtual void HideMrecView() = 0;
    /// Shows a rewarded video and calls onRewarded once the player has earned the reward (not
    /// when the video is skipped or none is ready).
    virtual void ShowRewardedVideo(std::function<void()> onRewarded) = 0;
    /// Whether a rewarded video could be shown now, so that a menu can say when there is none;
    /// a manager that cannot tell says yes.
    virtual bool RewardedVideoReady() { return true; }
    /// Takes note of the player's consent answer.
    virtual void SetGaid() = 0;

    /// The ad manager of the run: the first active component implementing this link in the
    /// active scene or among the objects kept across loads; without one, a null manager that
    /// only logs what it was asked.
    static AdManagerLink& current();
};

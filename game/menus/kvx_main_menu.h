#pragma once
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/serialize/asset_ref.h"
#include "engine/time/sequence.h"
#include "game/state/scenes.h"

namespace eng {
class AudioSource;
class GameObject;
class Text;
}  // namespace eng

/// The controller of the main menu. A splash covers the menu and fades out, after which the
/// timed-reward panel shows; the coin balance is kept on screen; five bike models take turns in
/// the showcase under a slowly turning camera; the buttons play, open the store, the rate-us
/// and exit panels, reset the progress and open the developer's and privacy pages.
class KVX_MainMenu : public eng::Component {
  public:
    // Fields, in the order scene files know them.
    /// Loaded by the play button (bike selection).
    Scenes NextScene = Scenes::SplashScreen;
    eng::Ref<eng::GameObject> ExitPanel;
    /// The menu's own buttons, hidden while the exit or store panel is open.
    eng::Ref<eng::GameObject> MainMenu;
    eng::Ref<eng::GameObject> StorePanel;
    eng::Ref<eng::GameObject> RateUsPanel;
    eng::Ref<eng::GameObject> AdNotAvailable;
    /// The source on "VoiceOver-SFX", found at start.
    eng::Ref<eng::AudioSource> audioData;
    /// One exit line per voice language.
    std::vector<eng::AssetRef<eng::AudioClip>> ExitAudios;
    /// The showcase models; models 0 to 4 take turns.
    std::vector<eng::Ref<eng::GameObject>> Bikes;
    eng::Ref<eng::Text> coinText;
    /// The splash overlay, whose image fades out.
    eng::Ref<eng::GameObject> splashPanel;
    eng::Ref<eng::GameObject> LoadingPanel;
    /// Seconds the splash stays fully visible.
    float splashTime = 0;
    bool rotateCamera = false;
    eng::Ref<eng::GameObject> cam;
    /// The timed-reward panel, shown once the splash has gone.
    eng::Ref<eng::GameObject> timeReward;
    /// The live main menu; empty outside the main-menu scene.
    static eng::Ref<KVX_MainMenu> instance;
    /// Frames to the next showcase change.
    float timer = 250;
    /// The showcase model the next change shows.
    int tempint = 0;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;

    /// Shows the coin balance.
    void CoinUpdate();
    /// Shows the next showcase model.
    void Changebike();
    void PlayBtn();
    /// Shows the loading overlay and plays after 3 seconds.
    void ExPlay_me();
    void ShowRateUsFunction();
    void CloseRateUs();
    /// Opens the game's store page and remembers that the player was asked.
    void RateUs();
    void MoreFunBtn();
    void PrivacyBtn();
    void ExitBtn();
    void ExitYes();
    void ExitNo();
    void StoreBtn();
    void StoreBack();
    /// Starts the progress afresh: the save file is removed and the defaults written.
    void ResetSaveData();
    /// Grants nothing: the store's videos pay through their own panel.
    void showRewardedVideo() {}
    void BackAdNotAvailable();

  private:
    eng::Sequence SplashControl();
    eng::Sequence Ex_play_me();
    void InitializeUI();
    void logPlayed();
};

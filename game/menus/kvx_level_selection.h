#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/time/sequence.h"
#include "game/state/scenes.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
}  // namespace eng

/// The controller of level selection: career levels (1 to 10) and mega-ramp levels (from 11)
/// each on a panel of numbered buttons, enabled as far as the progress record has unlocked
/// them, and a free ride. The chosen mode goes to the gameplay scene in the "FreeMode"
/// preference, the chosen level in `GameManager::CurrentLevel`, behind a loading screen.
class KVX_LevelSelection : public eng::Component {
  public:
    // Fields, in the order scene files know them.
    /// Loaded by the back button (bike selection).
    Scenes PreviousScene = Scenes::SplashScreen;
    /// Loaded to play (the gameplay scene).
    Scenes NextScene = Scenes::SplashScreen;
    /// Buttons are enabled by progress (unless every level is unlocked).
    bool Locked = false;
    /// How many buttons of each list can ever be enabled.
    int PlayableLevels = 6;
    /// Nothing sets it; modee reports it.
    static int gamemode;
    /// Holders of the career and the mega-ramp level buttons.
    eng::Ref<eng::GameObject> LevelsPanel;
    eng::Ref<eng::GameObject> LevelsPanel2;
    eng::Ref<eng::GameObject> StuntPanel;
    eng::Ref<eng::GameObject> MegaRampPanel;
    eng::Ref<eng::AudioSource> ButtonClick;
    /// Seconds before a free ride starts.
    float loadingTime = 3;
    /// The level buttons, ordered by the numbers in their names at start.
    std::vector<eng::Ref<eng::Button>> LevelButtons;
    std::vector<eng::Ref<eng::Button>> LevelButtons2;
    eng::Ref<eng::GameObject> LoadingScreen;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;

    /// Plays level `level` after the loading screen's 6 seconds.
    void PlayLevel(int level);
    /// Closes an open mode panel, or goes back to bike selection.
    void BackBtn();
    void CareerMode();
    void MegaRampMode();
    /// A free ride after `loadingTime`.
    void FreeMode();
    void ExPlay_me();
    void modee(int gamemodeing);

  private:
    void CacheButtons();
    void LevelsInit();
    eng::Sequence LevelStart();
    eng::Sequence FreeModeCor();
    eng::Sequence Ex_play_me();
    void cache(std::vector<eng::Ref<eng::Button>>& list, const eng::Ref<eng::GameObject>& panel,
               int firstLevel);
    void enableByProgress(std::vector<eng::Ref<eng::Button>>& list, int unlocked);
};

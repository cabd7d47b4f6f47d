#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/time/sequence.h"
#include "game/gameplay/game_dialogues.h"
#include "game/gameplay/game_over.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/player__attributes.h"
#include "game/gameplay/sfx_objects.h"
#include "game/state/game_controller_link.h"
#include "game/state/scenes.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Image;
class Light;
class Text;
class Transform;
}  // namespace eng
class BikeControl;

/// The controller of the gameplay scene, on the object tagged "GameController". At creation it
/// takes the chosen level and bike from `GameManager`, starts the run if no scene has, resets
/// the panels, activates the level, places the bike, shows the first objective and starts the
/// countdown (free mode: the free-ride area, without objectives or countdown). It then decides
/// every level check between the next objective, a win (rewards, unlocking) and a loss, shows
/// the outcome panels, and serves the pause, retry, next-level, menu, reset and boost buttons.
/// Every frame, also while time stands still, it counts the boost reserve.
class KVX_GameController : public eng::Component, public GameControllerLink {
  public:
    /// Resets a vehicle through the car-physics kit: stands a slow bike up, a little higher and
    /// to the side.
    using VehicleReset = std::function<void(eng::GameObject& vehicle)>;

    // Fields, in the order scene files know them.
    /// Loaded by the menu button.
    Scenes PreviousScene = Scenes::SplashScreen;
    /// Loaded 3 seconds after the next-level button.
    Scenes NextScene = Scenes::SplashScreen;
    /// The bikes with their controls, indexed by the chosen bike.
    std::vector<Player_Attributes> Players;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    /// Number of the last playable level: it shows the final panel and has no next level.
    int PlayableLevels = 6;
    /// Level n is entry n - 1.
    std::vector<Level_Data> Levels;
    /// A loss shows its reason from States.
    bool ReasonBased = false;
    /// Loss reasons, by reason index.
    std::vector<GameOver> States;
    /// Seconds between a win and the win panel.
    float GameWinDelay = 0;
    /// Seconds between a loss and the failure panel.
    float GameLooseDelay = 0;
    /// The bike active now.
    eng::Ref<eng::GameObject> PlayerMain;
    /// Plays the completion and failure sounds.
    eng::Ref<eng::AudioSource> FX_AudioSource;
    /// The countdown as shown.
    int minutes = 0;
    int seconds = 0;
    /// The text last written to the timer label.
    std::string time;
    /// The level being played (1-based).
    int currentLevel = 0;
    /// The bike being ridden.
    int currentPlayer = 0;
    /// Objectives made current so far: the index of the next one.
    int FinishCount = 0;
    /// The level has a countdown.
    bool isTimerEnabled = false;
    /// The countdown is held (level intros, the outcome).
    bool TimerPaused = false;
    /// The gameplay scene's controller; empty outside the gameplay scene.
    static eng::Ref<KVX_GameController> instance;
    /// The chosen bike.
    eng::Ref<eng::GameObject> player;
    /// The level number on the win panel.
    eng::Ref<eng::Text> LevelNumberOnComplete;
    /// The free-ride area.
    eng::Ref<eng::GameObject> ExtraLevel;
    /// The two start sequences, taken in turn from one gameplay scene to the next.
    eng::Ref<eng::GameObject> StartScene1;
    eng::Ref<eng::GameObject> StartScene2;
    /// Shows the coin reward.
    eng::Ref<eng::Text> RewardText;
    /// The start sequence has been chosen.
    bool SceneLoad = false;
    /// Seconds left in the level.
    float LevelTime = 0;
    /// The main light, dimmed on small devices.
    eng::Ref<eng::Light> DirectionalLight;
    /// Scenery of levels 1 to 9, and of level 10 on; walked with one index.
    std::vector<eng::Ref<eng::GameObject>> Level1_10;
    std::vector<eng::Ref<eng::GameObject>> Level11_20;
    /// Carries the blur shown during a boost.
    eng::Ref<eng::GameObject> Camera;
    eng::Ref<eng::Button> BoostButton;
    /// Shows the boost reserve.
    eng::Ref<eng::Image> BoostButtonFill;
    /// The objects tagged "NitroParticle", found at start; the first two are the boost flames.
    std::vector<eng::Ref<eng::GameObject>> NitroParticle;
    /// Boost reserve, 0 to about 1, counted per frame.
    float BoostHealth = 0;
    /// The reward being paid.
    int reward = 0;
    /// Percentage of the level time left at the win.
    float TimePerct = 0;

    /// How ResetCurrentPlayer reaches the car-physics kit (not a scene field); tests put their
    /// own here.
    VehicleReset resetVehicle = [](eng::GameObject& vehicle) { resetWithKit(vehicle); };

    void reflect(eng::FieldVisitor& v) override;
    /// The start-up of the level.
    void awake() override;
    void onEnable() override;
    /// The banner, the boost's effects (off), the scenery of the level's track and the screen
    /// sleep.
    void start() override;
    /// The start sequence on the first frame; the boost reserve every frame.
    void update() override;

    // GameControllerLink: what GameManager forwards.
    /// Makes the next objective current, or wins or loses the level.
    void OnLevelCheck(int reasonIndex) override;
    /// Shows the bike at this index with its controls; isActive hides the bike shown before.
    void SwitchPlayer(int PlayerIndex, bool isActive) override;
    void setTimerPaused(bool paused) override { TimerPaused = paused; }

    /// Types the next objective's instruction and counts it as made current.
    void ShowInstruction();
    /// Time stands still and every sound holds.
    void PauseGame();
    /// An interstitial, then time and sound go on.
    void ResumeGame();
    /// An interstitial, then the scene is loaded again.
    void RetryLevel();
    /// An interstitial; then, unless this is the last playable level, the next level is loaded
    /// 3 seconds after its voice-over.
    void NextLevel();
    /// An interstitial, then the previous scene.
    void MainMenu();
    /// Asks the car-physics kit to stand the chosen bike up.
    void ResetCurrentPlayer();
    /// Activates one of the two start sequences, in turn by the "SS" preference.
    void StartingScene();
    /// Starts a boost when the bike is below 65, allows it, and the button is usable.
    void StartBoost();
    void StopBoost();
    /// Bound by animation events; does nothing.
    void SetEvemt(std::string message);

    /// The scene runs as a free ride, as decided at creation.
    bool freeMode() const { return freeMode_; }

  private:
    void InitializeGame();
    void InitializeLevel();
    void SpawnPlayers();
    void SetPlayerPosition(eng::GameObject& Player, eng::Transform& Position);
    void ActivatePlayer(int PlayerIndex);
    void SwitchControls();
    void ActivateLevel();
    void ActivateFinishPoint();
    eng::Sequence TypingText(std::string instruction);
    void GameTimer();
    void SetGameOverReason(int reasonIndex);
    void DisableAudio();
    void CompleteSoundNow();
    void SoundNow();
    void GiveRewards();
    void CalculateRewardAmount(int index);
    eng::Sequence OnLevelStatus();
    void UpdateLevel();
    void LoadNext();

    /// The record of the level being played, or nullptr for a number outside Levels.
    Level_Data* level();
    int levelSeconds();
    void logUnknownLevel();
    void hidePanels();
    void showPlayerScenery();
    void adaptGraphicsToMemory();
    void nextObjective();
    void winLevel();
    void loseLevel(int reasonIndex);
    void showFailure();
    void showWin();
    void stepBoostReserve();
    /// The camera's blur and the flames.
    void setBoostEffects(bool on);
    /// The first two objects of NitroParticle.
    void setFlames(bool on);
    BikeControl* bike() const;
    void sendNamedEvent(std::string_view event) const;
    static void resetWithKit(eng::GameObject& vehicle);

    /// Decided once, at creation, from the "FreeMode" preference.
    bool freeMode_ = false;
};

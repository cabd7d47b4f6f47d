#pragma once
#include <string_view>

// Every text the game shares with the preference store, the log, the analytics service and the
// scenes, in one place. Callers use these names instead of writing the texts again.

/// Keys of the preference store (integer values).
namespace PrefKeys {
/// 1: the gameplay scene runs in free mode; anything else: a normal level.
inline constexpr std::string_view FreeMode = "FreeMode";
/// Its parity chooses which of the two start sequences runs.
inline constexpr std::string_view StartSequence = "SS";
/// Index of the chosen voice-over language.
inline constexpr std::string_view AudioSoundLanguage = "AudioSoundLanguage";
/// Default key of the chosen text language.
inline constexpr std::string_view GameLanguage = "GameLanguage";
inline constexpr std::string_view ShowTutorial = "ShowTutorial";
/// The first-launch privacy dialog has been accepted.
inline constexpr std::string_view IsFirsttime = "IsFirsttime";
inline constexpr std::string_view OnceInternet = "onceInternet";
inline constexpr std::string_view ResultGdpr = "result_gdpr";
inline constexpr std::string_view ResultGdprSdk = "result_gdpr_sdk";
inline constexpr std::string_view RateUsShown = "RateUsShown";
inline constexpr std::string_view TutorilMainMenu = "Tutoril";
inline constexpr std::string_view TutorilPlayerSelection = "Tutoril1";
inline constexpr std::string_view TutorilLevelSelection = "Tutoril2";
}  // namespace PrefKeys

/// Scene names and identifiers of the named-event log (`LogEvents::Event`); every call passes the
/// same text as scene name and identifier.
namespace NamedEvents {
inline constexpr std::string_view MainMenuCompleted = "main_menu_completed";
inline constexpr std::string_view PlayerSelectionToMainMenu = "player_selection_to_main_menu";
inline constexpr std::string_view PlayerSelectionToLevelSelection =
    "player_selection_to_level_selection";
inline constexpr std::string_view LevelSelectionCompleted = "level_selection_completed";
inline constexpr std::string_view LevelSelectionToPlayerSelection =
    "level_selection_to_player_selection";
/// The gameplay events carry the current level number as their value.
inline constexpr std::string_view GameplayToReplayLevel = "gameplay_to_replay_level";
inline constexpr std::string_view GameplayToNextLevel = "gameplay_to_next_level";
inline constexpr std::string_view GameplayToMainMenu = "gameplay_to_main_menu";
/// The value of the menu events.
inline constexpr std::string_view Completed = "completed";
}  // namespace NamedEvents

/// An analytics custom event with its one key. `value` is empty for the events whose value is
/// the current level number.
struct AnalyticsEvent {
    std::string_view name;
    std::string_view key;
    std::string_view value;
};

/// The analytics events of the game. Every key ends with a blank.
namespace AnalyticsEvents {
inline constexpr AnalyticsEvent MainMenu{"Main_Menu", "MainMenu_Start_Called ", "MainMenui"};
inline constexpr AnalyticsEvent PlayerSelectionStart{
    "Player_Selection_Start", "Player_Selection_Started ", "PlayerSelection"};
inline constexpr AnalyticsEvent LevelSelectionStart{"Level_Selection_Start",
                                                    "Level_Selection_Started ", "LevelSelection"};
inline constexpr AnalyticsEvent LevelStart{"LevelStart", "LevelStart ", ""};
inline constexpr AnalyticsEvent GamePlayCompleted{"GamePlay_Completed", "GamePlay_Completed ", ""};
inline constexpr AnalyticsEvent GamePlayFailed{"GamePlay_Failed", "GamePlay_Failed ", ""};
}  // namespace AnalyticsEvents

/// Sends the event with its fixed value.
void sendAnalyticsEvent(const AnalyticsEvent& event);
/// Sends the event with this value (the level number as decimal text, for the gameplay events).
void sendAnalyticsEvent(const AnalyticsEvent& event, std::string_view value);

/// Values of `GameManager::GameStatus`.
namespace GameStatuses {
/// The level being played.
inline constexpr std::string_view Playing = "";
inline constexpr std::string_view Loose = "Loose";
}  // namespace GameStatuses

/// Tags and names by which the game finds scene objects; a scene must provide them.
namespace SceneTags {
/// The gameplay controller's object.
inline constexpr std::string_view GameController = "GameController";
inline constexpr std::string_view NitroParticle = "NitroParticle";
/// Every collider of the bike.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view ResetObj = "ResetObj";
inline constexpr std::string_view Star = "Star";
inline constexpr std::string_view TrackTrigger = "TrackTrigger";
inline constexpr std::string_view Win = "win";
inline constexpr std::string_view WinParticles = "WinParticles";
inline constexpr std::string_view InstructionCube = "InstructionCube";
/// The ground tag of the default surface kind.
inline constexpr std::string_view Street = "street";
}  // namespace SceneTags

namespace SceneObjectNames {
/// The bike's root object.
inline constexpr std::string_view Player = "Player";
/// The object carrying the checkpoint respawn manager.
inline constexpr std::string_view GameManager = "GameManager";
inline constexpr std::string_view FirstPosition = "FirstPosition";
inline constexpr std::string_view Rotator = "Rotator";
inline constexpr std::string_view ResetCoins = "ResetCoins";
inline constexpr std::string_view TriggerBikeCube = "TriggerBikeCube";
inline constexpr std::string_view Water = "Water";
inline constexpr std::string_view FinalCamera = "FinalCamera";
inline constexpr std::string_view Instruction = "Instruction";
inline constexpr std::string_view VoiceOverSfx = "VoiceOver-SFX";
/// The surface effect the bike creates for a wheel.
inline constexpr std::string_view WheelParticle = "WheelParticle";
/// Ends the name of the object the bike creates for a wheel collider, after the wheel's name.
inline constexpr std::string_view WheelColliderSuffix = "WheelCollider";
}  // namespace SceneObjectNames

/// Axes and buttons of the controls kit that the bike reads.
namespace ControlNames {
/// Steering, -1..1.
inline constexpr std::string_view Horizontal = "Horizontal";
/// Throttle, -1..1 (negative: back and brake).
inline constexpr std::string_view Vertical = "Vertical";
/// The hand brake button.
inline constexpr std::string_view Jump = "Jump";
}  // namespace ControlNames

/// Parameters of the rider's animator, declared with it in the scene: the rider animation sets
/// them, the procedural rider reads them.
namespace AnimatorParameters {
/// The bike's signed speed, world units per second (negative when backing in reverse).
inline constexpr std::string_view Speed = "speed";
/// Steering input, -1..1.
inline constexpr std::string_view Right = "right";
inline constexpr std::string_view Grounded = "grounded";
}  // namespace AnimatorParameters

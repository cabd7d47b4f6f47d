/*
 * Runs one level from loading to its outcome. awake takes the level and bike from GameManager,
 * hides bikes, panels and finish points, then shows what this run uses. OnLevelCheck opens the
 * next finish point or ends the level, and GameTimer reports a loss when time runs out. Both
 * outcomes pass through OnLevelStatus, which stops the timer, waits and shows a panel.
 * currentLevel counts from 1, FinishCount runs one ahead of the objective on show, and update
 * drains or refills the boost reserve that StartBoost and StopBoost act on.
 */
#include "game/gameplay/kvx_game_controller.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/kits/vehicle_reset.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/render/blur_effect.h"
#include "engine/render/light.h"
#include "engine/render/quality_settings.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager_link.h"
#include "game/bike/bike_control.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "game/state/log_events.h"
#include "game/state/save_data.h"
#include "game/state/track_links.h"

TJ_REGISTER_COMPONENT(KVX_GameController);
TJ_REGISTER_OPERATION(KVX_GameController, PauseGame);
TJ_REGISTER_OPERATION(KVX_GameController, ResumeGame);
TJ_REGISTER_OPERATION(KVX_GameController, RetryLevel);
TJ_REGISTER_OPERATION(KVX_GameController, NextLevel);
TJ_REGISTER_OPERATION(KVX_GameController, MainMenu);
TJ_REGISTER_OPERATION(KVX_GameController, ResetCurrentPlayer);
TJ_REGISTER_OPERATION(KVX_GameController, StartingScene);
TJ_REGISTER_OPERATION(KVX_GameController, StartBoost);
TJ_REGISTER_OPERATION(KVX_GameController, StopBoost);
TJ_REGISTER_OPERATION(KVX_GameController, SetEvemt);
TJ_REGISTER_OPERATION(KVX_GameController, OnLevelCheck);
TJ_REGISTER_OPERATION(KVX_GameController, ShowInstruction);
// A bound event hands over one value at most: a scene switches to the bike at an index and
// shows it, as KVXDemo does.
[[maybe_unused]] static const bool tj_operation_KVX_GameController_SwitchPlayer =
    eng::OperationRegistry::addEntry(
        typeid(KVX_GameController), "SwitchPlayer", eng::OperationRegistry::ArgumentKind::Int,
        [](eng::Component& c, const eng::OperationArgument& index) {
            static_cast<KVX_GameController&>(c).SwitchPlayer(std::get<int>(index), true);
        });

eng::Ref<KVX_GameController> KVX_GameController::instance;

namespace {

// Seconds per character, so an instruction of 40 characters takes five seconds to type.
constexpr float kTypingDelay = 0.125f;
constexpr float kCompleteSoundDelay = 0.9f;
constexpr float kFailedSoundDelay = 1;
constexpr float kOutcomeTail = 2;
constexpr float kLoadNextDelay = 3;
/// The timer turns red and sounds its warning in the last seconds.
constexpr float kCountDownSeconds = 15;
/// Devices above this much memory get the better quality level and the brighter light.
constexpr int kLargeMemoryMB = 2048;
/// A boost is refused at this speed and above, world units per second.
constexpr float kBoostSpeedLimit = 65;
// The reserve moves by a fixed amount per frame.
constexpr float kBoostDrain = 0.003f;
// Counted in frames: a full reserve lasts about 330 frames ((1 - 0.01) / 0.003), and filling an
// empty one up to the usable mark takes about 980.
constexpr float kBoostRefill = 0.001f;
constexpr float kBoostEmpty = 0.01f;
constexpr float kBoostUsable = 0.98f;
constexpr int kSecondTrackStart = 10;

void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    // Scene references may be left empty; the check here spares the callers their own.
    if (object) object->setActive(active);
}

void showControls(const Player_Attributes& bike, bool shown) {
    if (bike.isCanvasGroup) {
        // A canvas group stays active and is only made transparent and deaf to clicks.
        // isCanvasGroup wins when both flags are set, and with neither set nothing changes.
        if (eng::CanvasGroup* group = bike._PlayerControlsGroup.get()) {
            group->alpha = shown ? 1.0f : 0.0f;
            group->interactable = shown;
            group->blocksRaycasts = shown;
        }
    } else if (bike.isGameObject) {
        setActive(bike._PlayerControlsObject, shown);
    }
}

/// At least two digits, as the number format "00" writes them (-1 as "-01").
std::string twoDigits(long long value) {
    // The sign is put on after padding: 7 gives "07", -5 gives "-05" and 125 stays "125". Working
    // in long long lets even the smallest int be negated without overflow.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

/// Truncates toward zero, held inside the range of int.
int wholePart(float value) {
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    // The negated test catches NaN along with values that are too low; NaN becomes 0 and the rest
    // the lower limit. Casting a float outside int's range is undefined, so both ends are held
    // before the cast. Inside the range 59.9 gives 59 and -0.5 gives 0.
    if (!(value > -kLimit)) return value != value ? 0 : -static_cast<int>(kLimit);
    if (value > kLimit) return static_cast<int>(kLimit);
    return static_cast<int>(value);
}

/// The text split into its UTF-8 characters, so that typing never shows half a letter.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        // Bytes of the form 10xxxxxx continue a character. A two-byte letter such as C3 A9
        // therefore ends up as one entry; a continuation byte with nothing before it becomes an
        // entry of its own.
        bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    return out;
}

}  // namespace

void KVX_GameController::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, PreviousScene);
    TJ_FIELD(v, NextScene);
    TJ_FIELD(v, Players);
    TJ_FIELD(v, Game_Elements);
    TJ_FIELD(v, SFX_Elements);
    TJ_FIELD(v, PlayableLevels);
    TJ_FIELD(v, Levels);
    TJ_FIELD(v, ReasonBased);
    TJ_FIELD(v, States);
    TJ_FIELD(v, GameWinDelay);
    TJ_FIELD(v, GameLooseDelay);
    TJ_FIELD(v, PlayerMain);
    TJ_FIELD(v, FX_AudioSource);
    TJ_FIELD(v, minutes);
    TJ_FIELD(v, seconds);
    TJ_FIELD(v, time);
    TJ_FIELD(v, currentLevel);
    TJ_FIELD(v, currentPlayer);
    TJ_FIELD(v, FinishCount);
    TJ_FIELD(v, isTimerEnabled);
    TJ_FIELD(v, TimerPaused);
    TJ_FIELD(v, player);
    TJ_FIELD(v, LevelNumberOnComplete);
    TJ_FIELD(v, ExtraLevel);
    TJ_FIELD(v, StartScene1);
    TJ_FIELD(v, StartScene2);
    TJ_FIELD(v, RewardText);
    TJ_FIELD(v, SceneLoad);
    TJ_FIELD(v, LevelTime);
    TJ_FIELD(v, DirectionalLight);
    TJ_FIELD(v, Level1_10);
    TJ_FIELD(v, Level11_20);
    TJ_FIELD(v, Camera);
    TJ_FIELD(v, BoostButton);
    TJ_FIELD(v, BoostButtonFill);
    TJ_FIELD(v, NitroParticle);
    TJ_FIELD(v, BoostHealth);
    TJ_FIELD(v, reward);
    TJ_FIELD(v, TimePerct);
}

// ---- Start-up ------------------------------------------------------------------------------

void KVX_GameController::awake() {
    // Values loaded from the scene are overwritten here, and the status, time scale and audio
    // pause are reset, since an earlier run may have ended with time stopped by showFailure or
    // sound paused by PauseGame.
    BoostHealth = 0;
    SceneLoad = false;
    instance = this;
    GameManager& game = GameManager::Instance();
    game.GameStatus = GameStatuses::Playing;
    eng::Time::setTimeScale(1);
    eng::AudioSystem::current().setPaused(false);
    currentLevel = game.CurrentLevel;
    currentPlayer = game.CurrentPlayer;
    freeMode_ = eng::Preferences::getInt(PrefKeys::FreeMode, 0) == 1;
    if (freeMode_)
        setActive(ExtraLevel, true);
    else if (const Level_Data* chosen = level())
        isTimerEnabled = chosen->isTimeBased;
    else
        logUnknownLevel();
    if (!game.Initialized) InitializeGame();
    // InitializeLevel hides the bikes and finish points, and the calls after it show the ones in
    // use. In the other order the chosen bike would be switched off again.
    InitializeLevel();
    SpawnPlayers();
    if (freeMode_) {
        if (eng::Text* label = Game_Elements.InstructionText.get()) {
            eng::Transform* box = label->transform().parent();
            (box ? box->gameObject() : label->gameObject()).setActive(false);
        }
    } else if (const Level_Data* chosen = level()) {
        ActivateLevel();
        if (!chosen->Objectives.empty()) ActivateFinishPoint();
        // ActivateLevel has to come first, because it fills the LevelTime that this timer counts
        // down. The first tick is due at once, the later ones a second apart.
        if (isTimerEnabled) invokeRepeating("GameTimer", 0, 1, [this] { GameTimer(); });
    }
    if (currentPlayer >= 0 && currentPlayer < static_cast<int>(Players.size()))
        player = Players[static_cast<std::size_t>(currentPlayer)].PlayerObject;
    // Marks the saved record once and writes it out; later levels find RateUs set and skip the
    // save.
    if (SaveData::Instance && SaveData::Instance->RateUs == 0) {
        SaveData::Instance->RateUs = 1;
        KVX_SaveLoad::SaveProgress();
    }
    adaptGraphicsToMemory();
    sendAnalyticsEvent(AnalyticsEvents::LevelStart, std::to_string(currentLevel));
}

void KVX_GameController::onEnable() { AdManagerLink::current().SetGaid(); }

void KVX_GameController::start() {
    AdManagerLink::current().ShowBannerTop();
    // The loaded list is replaced by the objects carrying the tag. This has to happen before
    // setBoostEffects, which switches the flames through this list.
    NitroParticle.clear();
    for (eng::GameObject* flame : eng::GameObject::findGameObjectsWithTag(SceneTags::NitroParticle))
        NitroParticle.emplace_back(flame);
    // A scene file cannot switch the camera's blur off ahead of time: the boost's effects, the
    // flames and the blur, are off until the first boost.
    setBoostEffects(false);
    showPlayerScenery();
    eng::Device::setScreenSleepAllowed(false);
}

void KVX_GameController::InitializeGame() { GameManager::Instance().StartRun(); }

void KVX_GameController::InitializeLevel() {
    eng::Time::setTimeScale(1);
    hidePanels();
    if (Players.empty()) {
        eng::Log::error("No Players have been assigned in the inspector !");
    } else {
        for (const Player_Attributes& bike : Players) {
            setActive(bike.PlayerObject, false);
            showControls(bike, false);
        }
    }
    if (freeMode_) return;
    Level_Data* chosen = level();
    if (!chosen) return;
    if (chosen->Objectives.empty())
        eng::Log::error("No Objectives have been defined in the inspector !");
    for (std::size_t i = 0; i < chosen->Objectives.size(); ++i) {
        const Objectives_Info& objective = chosen->Objectives[i];
        // All finish points start hidden, so that ActivateFinishPoint can open them one at a time.
        setActive(objective.FinishPoint, false);
        if (objective.Instruction.empty())
            eng::Log::warning("Please write insctruction for Level->" +
                              std::to_string(GameManager::Instance().CurrentLevel) +
                              " Objective->" + std::to_string(i + 1) + " in the inspector !");
    }
    // An entry lacking its item or its spawn point is skipped without a message.
    for (const ItemSpawner& item : chosen->Items)
        if (item.Item && item.SpawnPoint) SetPlayerPosition(*item.Item, *item.SpawnPoint);
    if (chosen->GiveReward && chosen->RewardLevels.empty())
        eng::Log::error("No Rewards have been defined in the inspector !");
}

void KVX_GameController::hidePanels() {
    const Game_Dialogues& ui = Game_Elements;
    for (const auto* panel : {&ui.LevelComplete, &ui.FinalComplete, &ui.LevelFailed, &ui.GameExit,
                              &ui.LoadingScreen, &ui.PauseMenu})
        setActive(*panel, false);
}

void KVX_GameController::SpawnPlayers() {
    if (Players.empty()) return;
    if (currentPlayer >= static_cast<int>(Players.size())) {
        eng::Log::error("Player->" + std::to_string(currentPlayer) +
                        " has not been assigned in the inspector !");
        return;
    }
    if (currentPlayer < 0) {
        eng::Log::error(std::to_string(currentPlayer) + " Index not found");
        return;
    }
    // Free mode has no chosen level and borrows the first level's spawn point. The bike is placed
    // before SwitchPlayer shows it, so it does not appear elsewhere first. Without a spawn point
    // it stays where the scene has it.
    const Level_Data* spawnLevel =
        freeMode_ ? (Levels.empty() ? nullptr : &Levels.front()) : level();
    eng::GameObject* bikeObject =
        Players[static_cast<std::size_t>(currentPlayer)].PlayerObject.get();
    if (spawnLevel && spawnLevel->PrimaryPlayer.SpawnPoint && bikeObject)
        SetPlayerPosition(*bikeObject, *spawnLevel->PrimaryPlayer.SpawnPoint);
    SwitchPlayer(currentPlayer, true);
}

void KVX_GameController::SetPlayerPosition(eng::GameObject& Player, eng::Transform& Position) {
    Player.transform().setPosition(Position.position());
    Player.transform().setRotation(Position.rotation());
}

void KVX_GameController::SwitchPlayer(int PlayerIndex, bool isActive) {
    if (PlayerIndex < 0 || PlayerIndex > static_cast<int>(Players.size()) - 1) {
        eng::Log::error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
        return;
    }
    // PlayerMain is still the outgoing bike at this point, so it is hidden before ActivatePlayer
    // replaces it. With isActive false it stays visible next to the new one, because
    // SwitchControls hides the controls of the others but not their bikes.
    if (PlayerMain && isActive) PlayerMain->setActive(false);
    currentPlayer = PlayerIndex;
    SwitchControls();
    ActivatePlayer(currentPlayer);
}

void KVX_GameController::SwitchControls() {
    for (std::size_t i = 0; i < Players.size(); ++i) {
        bool current = static_cast<int>(i) == currentPlayer;
        if (current) setActive(Players[i].PlayerObject, true);
        showControls(Players[i], current);
    }
}

void KVX_GameController::ActivatePlayer(int PlayerIndex) {
    PlayerMain = Players[static_cast<std::size_t>(PlayerIndex)].PlayerObject;
    setActive(PlayerMain, true);
}

void KVX_GameController::ActivateLevel() {
    // The level must exist: awake calls this after checking level().
    Level_Data& chosen = *level();
    setActive(chosen.LevelObject, true);
    GameManager::Instance().Objectives = static_cast<int>(chosen.Objectives.size());
    LevelTime = static_cast<float>(levelSeconds());
}

void KVX_GameController::ActivateFinishPoint() {
    Level_Data* chosen = level();
    if (!chosen) return;
    const auto count = static_cast<int>(chosen->Objectives.size());
    // ShowInstruction raises FinishCount, so the objective on show is FinishCount - 1. With two
    // objectives the first call opens entry 0, the second closes 0 and opens 1, and the third
    // closes 1 and returns. The list must not be empty, since a first call reads entry 0; the
    // callers check that.
    if (FinishCount > 0) {
        if (FinishCount - 1 < count)
            setActive(chosen->Objectives[static_cast<std::size_t>(FinishCount - 1)].FinishPoint,
                      false);
        if (FinishCount >= count) return;  // the last objective is done
    }
    setActive(chosen->Objectives[static_cast<std::size_t>(FinishCount)].FinishPoint, true);
    ShowInstruction();
}

void KVX_GameController::ShowInstruction() {
    Level_Data* chosen = level();
    if (!chosen || FinishCount < 0 || FinishCount >= static_cast<int>(chosen->Objectives.size())) {
        eng::Log::warning("ShowInstruction: level " + std::to_string(currentLevel) +
                          " has no objective " + std::to_string(FinishCount + 1) + " to show");
        return;
    }
    startSequence(
        TypingText(chosen->Objectives[static_cast<std::size_t>(FinishCount)].Instruction));
    // Moving the count on is part of showing the instruction: ActivateFinishPoint relies on it to
    // find the point to close next time.
    ++FinishCount;
}

// The text is taken by value because the sequence goes on running after its caller has returned.
eng::Sequence KVX_GameController::TypingText(std::string instruction) {
    if (!Game_Elements.InstructionText) co_return;
    Game_Elements.InstructionText->text.clear();
    for (const std::string& letter : characters(instruction)) {
        if (!Game_Elements.InstructionText) co_return;  // the label went during a wait
        Game_Elements.InstructionText->text += letter;
        co_await eng::WaitForSeconds(kTypingDelay);
    }
}

void KVX_GameController::showPlayerScenery() {
    const bool firstTrack = currentLevel <= 9;  // level 10 already takes the second set
    const auto& shown = firstTrack ? Level1_10 : Level11_20;
    const auto& hidden = firstTrack ? Level11_20 : Level1_10;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        setActive(shown[i], true);
        if (i < hidden.size()) setActive(hidden[i], false);
    }
}

void KVX_GameController::adaptGraphicsToMemory() {
    // A device with exactly 2048 MB counts as small and gets quality level 1 and light intensity
    // 0.25.
    const bool large = eng::Device::systemMemoryMB() > kLargeMemoryMB;
    eng::QualitySettings::setQualityLevel(large ? 2 : 1, true);
    if (DirectionalLight) DirectionalLight->intensity = large ? 0.75f : 0.25f;
}

Level_Data* KVX_GameController::level() {
    // Level 1 is Levels[0]. Anything outside 1 to the list's size gives nullptr, which callers
    // have to expect.
    if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<std::size_t>(currentLevel - 1)];
}

int KVX_GameController::levelSeconds() {
    const Level_Data* chosen = level();
    if (!chosen) return 0;
    // Widened to long long so that large minutes cannot overflow, then held inside int: 2 minutes
    // and 30 seconds give 150.
    long long total = static_cast<long long>(chosen->Minutes) * 60 + chosen->Seconds;
    if (total > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

void KVX_GameController::logUnknownLevel() {
    eng::Log::error("Level->" + std::to_string(currentLevel) +
                    " has not been defined in the inspector ! The scene has " +
                    std::to_string(Levels.size()) + " levels; playing without objectives.");
}

// ---- Objectives, timer and outcome -----------------------------------------------------------

void KVX_GameController::OnLevelCheck(int reasonIndex) {
    const GameManager& game = GameManager::Instance();
    const bool lost = game.GameStatus == GameStatuses::Loose;
    // As long as nothing is lost, a count of 2 or 1 opens the next finish point and exactly 0 wins
    // the level.
    if (game.Objectives >= 1 && !lost) {
        nextObjective();
    } else if (game.Objectives != 0) {
        // A negative count that is not a loss changes nothing.
        if (lost) loseLevel(reasonIndex);
    } else {
        winLevel();
    }
}

void KVX_GameController::nextObjective() {
    const Level_Data* chosen = level();
    if (chosen && !chosen->Objectives.empty())
        ActivateFinishPoint();
    else
        eng::Log::warning("No Objectives have been defined in the inspector !");
}

void KVX_GameController::winLevel() {
    if (!freeMode_) {
        // On a win this call closes the last finish point: FinishCount has reached the number of
        // objectives, so no further one opens.
        nextObjective();
        if (const Level_Data* chosen = level(); chosen && chosen->GiveReward) GiveRewards();
    }
    DisableAudio();
    invoke("CompleteSoundNow", kCompleteSoundDelay, [this] { CompleteSoundNow(); });
    startSequence(OnLevelStatus());
}

void KVX_GameController::loseLevel(int reasonIndex) {
    DisableAudio();
    // The reason is filled in now, before OnLevelStatus brings up the failure panel after its
    // delay.
    if (ReasonBased) SetGameOverReason(reasonIndex);
    invoke("SoundNow", kFailedSoundDelay, [this] { SoundNow(); });
    startSequence(OnLevelStatus());
}

void KVX_GameController::GameTimer() {
    if (TimerPaused) return;
    GameManager& game = GameManager::Instance();
    // After a loss, or with no objectives left, the time stops falling, but the label below is
    // still refreshed. A level of 90 seconds reads "01:29" after its first tick.
    if (LevelTime >= 0 && game.GameStatus != GameStatuses::Loose && game.Objectives >= 1)
        LevelTime -= 1;
    const int whole = wholePart(LevelTime);
    minutes = whole / 60;
    seconds = whole % 60;
    time = twoDigits(minutes) + ":" + twoDigits(seconds);
    if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->text = time;
    // LevelTime starts as whole seconds and falls by exactly 1, so the test for 0 further down can
    // compare exactly. The label is red and the warning on from 15 down to 1.
    if (LevelTime > 0 && LevelTime <= kCountDownSeconds) {
        if (Game_Elements.Timer_txt) Game_Elements.Timer_txt->color = eng::Color::red();
        setActive(SFX_Elements.CountDown, true);
        if (game.Objectives <= 0) setActive(SFX_Elements.CountDown, false);
    } else if (LevelTime == 0 && game.GameStatus != GameStatuses::Loose && game.Objectives >= 1) {
        setActive(SFX_Elements.CountDown, false);
        game.GameLoose(0);
    }
}

void KVX_GameController::SetGameOverReason(int reasonIndex) {
    // A bad index is only logged; the panel's logo and text stay as they were.
    if (States.empty() || reasonIndex < 0 || reasonIndex >= static_cast<int>(States.size())) {
        eng::Log::error("Game over reason for index " + std::to_string(reasonIndex) +
                        " does not exist !");
        return;
    }
    const GameOver& reason = States[static_cast<std::size_t>(reasonIndex)];
    setActive(Game_Elements.ReasonObject, true);
    if (Game_Elements.GameOverLogo) Game_Elements.GameOverLogo->sprite = reason.Icon;
    if (Game_Elements.GameOverText) Game_Elements.GameOverText->text = reason.Reason;
}

void KVX_GameController::DisableAudio() {
    for (const eng::Ref<eng::GameObject>& music : SFX_Elements.BGMusicLoops)
        setActive(music, false);
}

void KVX_GameController::CompleteSoundNow() {
    if (FX_AudioSource) FX_AudioSource->playOneShot(SFX_Elements.LevelCompleteSFX);
}

void KVX_GameController::SoundNow() {
    if (FX_AudioSource) FX_AudioSource->playOneShot(SFX_Elements.LevelFailedSFX);
}

void KVX_GameController::GiveRewards() {
    if (level()->RewardLevels.empty()) {
        eng::Log::error("No rewards have been defined in the inspector !");
        return;
    }
    // Each band is tested on its own and every match pays. The bounds are inclusive, so bands of 0
    // to 50 and 50 to 100 both pay at 50 percent.
    for (std::size_t i = 0; i < level()->RewardLevels.size(); ++i)
        CalculateRewardAmount(static_cast<int>(i));
}

void KVX_GameController::CalculateRewardAmount(int index) {
    const Reward_Data& band = level()->RewardLevels[static_cast<std::size_t>(index)];
    const int total = levelSeconds();
    // A level without a time of its own keeps its whole share, as an untimed level does.
    TimePerct = total > 0 ? LevelTime / static_cast<float>(total) * 100.0f : 100.0f;
    // The share is cut to a whole percent before the comparison: 45 of 120 seconds left is 37.5
    // and counts as 37.
    const int percent = wholePart(TimePerct);
    if (percent < band.MinTime || percent > band.MaxTime) return;
    for (std::size_t i = 0; i < band.RewardInfo.size(); ++i) {
        const Reward_Info& info = band.RewardInfo[i];
        reward = info.RewardAmount;
        const auto names = enumNames(info.RewardType);
        const auto type = static_cast<std::size_t>(info.RewardType);
        eng::Log::info("Reward # " + std::to_string(i) + "-> " + std::to_string(reward) + " " +
                       std::string(type < names.size() ? names[type] : "Unknown"));
        // Coins are the one type credited to the save record and shown on the label; for other
        // types the amount is logged and left in reward.
        if (info.RewardType != RewardTypes::Coins) continue;
        if (SaveData::Instance) SaveData::Instance->AddCoins(reward);
        if (RewardText) RewardText->text = "YOUR REWARD IS : " + std::to_string(reward);
    }
}

eng::Sequence KVX_GameController::OnLevelStatus() {
    // Stopping the timer first keeps it from running out and reporting a loss while the win panel
    // is still waiting.
    cancelInvoke("GameTimer");
    GameManager::Instance().PauseTimer();
    setActive(SFX_Elements.CountDown, false);
    if (GameManager::Instance().GameStatus == GameStatuses::Loose) {
        // A fall into the water has already stopped time; the failure panel must still come.
        if (eng::Time::timeScale() == 0)
            co_await eng::WaitForSecondsRealtime(GameLooseDelay);
        else
            co_await eng::WaitForSeconds(GameLooseDelay);
        showFailure();
    } else {
        // Progress is saved before the wait, so leaving during the delay does not lose the win.
        UpdateLevel();
        co_await eng::WaitForSeconds(GameWinDelay);
        showWin();
    }
    // After a loss time stands still, so this wait never ends.
    co_await eng::WaitForSeconds(kOutcomeTail);
}

void KVX_GameController::showFailure() {
    setActive(Game_Elements.LevelFailed, true);
    sendAnalyticsEvent(AnalyticsEvents::GamePlayFailed, std::to_string(currentLevel));
    eng::Time::setTimeScale(0);
}

void KVX_GameController::showWin() {
    if (currentLevel == PlayableLevels) {
        setActive(Game_Elements.FinalComplete, true);
    } else {
        if (LevelNumberOnComplete) {
            // The label numbers a level within its group of ten: 3 and 13 both show "3", while 10
            // and 20 are written in full because their last digit is 0.
            const bool roundTen = currentLevel == 10 || currentLevel == 20;
            LevelNumberOnComplete->text =
                std::to_string(roundTen ? currentLevel : currentLevel % 10);
        }
        setActive(Game_Elements.LevelComplete, true);
    }
    setActive(Game_Elements.HUD, false);
    sendAnalyticsEvent(AnalyticsEvents::GamePlayCompleted, std::to_string(currentLevel));
}

void KVX_GameController::UpdateLevel() {
    SaveData* record = SaveData::Instance.get();
    if (!record) return;
    // Level moves on only when the level just won is the one it stands at: winning level 4 with a
    // record of 4 gives 5, and replaying level 2 changes nothing.
    if (currentLevel == record->Level) {
        record->Level = currentLevel + 1;
        KVX_SaveLoad::SaveProgress();
    }
    // Level2 is counted from level 10: with Level2 at 3, winning level 13 raises it to 4. This
    // test is separate from the one above, so one win can advance both records.
    if (currentLevel == record->Level2 + kSecondTrackStart) {
        ++record->Level2;
        KVX_SaveLoad::SaveProgress();
    }
}

// ---- Buttons ------------------------------------------------------------------------------

void KVX_GameController::PauseGame() {
    // Stopping time also holds back sequences that wait in game time, such as the typed
    // instruction.
    eng::Time::setTimeScale(0);
    eng::AudioSystem::current().setPaused(true);
}

void KVX_GameController::ResumeGame() {
    AdManagerLink::current().ShowInterstitial();
    eng::Time::setTimeScale(1);
    eng::AudioSystem::current().setPaused(false);
}

void KVX_GameController::RetryLevel() {
    AdManagerLink::current().ShowInterstitial();
    // The failure panel opens with time stopped, so it has to run again before the level is
    // reloaded.
    eng::Time::setTimeScale(1);
    sendNamedEvent(NamedEvents::GameplayToReplayLevel);
    const eng::Scene& scene = eng::SceneManager::activeScene();
    if (scene.buildIndex() >= 0)
        eng::SceneManager::loadScene(scene.buildIndex());
    else
        eng::SceneManager::loadScene(scene.path());  // a scene opened by its file
}

void KVX_GameController::NextLevel() {
    AdManagerLink::current().ShowInterstitial();
    if (currentLevel == PlayableLevels) return;
    sendNamedEvent(NamedEvents::GameplayToNextLevel);
    // Only GameManager's number moves on; currentLevel here keeps naming the finished level, and
    // the next controller's awake picks up the new one.
    ++GameManager::Instance().CurrentLevel;
    if (VoiceOverLink* narrator = VoiceOverLink::current()) narrator->NextLevelVoiceOver();
    eng::Time::setTimeScale(1);
    invoke("LoadNext", kLoadNextDelay, [this] { LoadNext(); });
}

void KVX_GameController::LoadNext() { eng::SceneManager::loadScene(sceneName(NextScene)); }

void KVX_GameController::MainMenu() {
    AdManagerLink::current().ShowInterstitial();
    eng::Time::setTimeScale(1);
    sendNamedEvent(NamedEvents::GameplayToMainMenu);
    eng::SceneManager::loadScene(sceneName(PreviousScene));
}

void KVX_GameController::sendNamedEvent(std::string_view event) const {
    LogEvents::Instance().Event(event, event, std::to_string(currentLevel));
}

void KVX_GameController::ResetCurrentPlayer() {
    // Acts on the bike that awake stored. With no bike or an empty resetVehicle the button does
    // nothing.
    if (player && resetVehicle) resetVehicle(*player);
}

void KVX_GameController::resetWithKit(eng::GameObject& vehicle) {
    if (auto* kit = vehicle.getComponent<eng::VehicleReset>()) {
        kit->ResetVehicle();
        return;
    }
    eng::Log::info("ResetCurrentPlayer: no vehicle reset kit on \"" + vehicle.name() + "\"");
}

void KVX_GameController::StartingScene() {
    // The stored count's parity picks the opening: 0 shows StartScene2, 1 shows StartScene1, 2
    // shows StartScene2 again.
    const int count = eng::Preferences::getInt(PrefKeys::StartSequence, 0);
    setActive(count % 2 == 1 ? StartScene1 : StartScene2, true);
    // Wraps round instead of overflowing; the turns go on alternating.
    eng::Preferences::setInt(PrefKeys::StartSequence,
                             static_cast<int>(static_cast<std::uint32_t>(count) + 1u));
}

void KVX_GameController::SetEvemt(std::string /*message*/) {}

// ---- Boost -----------------------------------------------------------------------------------

void KVX_GameController::update() {
    // Runs on the first frame only; awake clears the flag, so each loaded level plays one opening.
    if (!SceneLoad) {
        SceneLoad = true;
        StartingScene();
    }
    // Stepped before the fill is set, so the bar shows this frame's reserve.
    stepBoostReserve();
    if (BoostButtonFill) BoostButtonFill->fillAmount = BoostHealth;
}

void KVX_GameController::stepBoostReserve() {
    BikeControl* ridden = bike();
    if (!ridden) return;
    if (ridden->isboost) {
        // At 0.01 or less the boost ends by itself through StopBoost, which also locks the button.
        if (BoostHealth > kBoostEmpty)
            BoostHealth -= kBoostDrain;
        else
            StopBoost();
    } else if (BoostHealth < 1) {
        // The reserve may pass 1 by less than one step, after which refilling stops. awake sets it
        // to 0, so a level begins with an empty reserve.
        BoostHealth += kBoostRefill;
        if (BoostHealth > kBoostUsable && BoostButton) BoostButton->interactable = true;
    }
}

void KVX_GameController::StartBoost() {
    BikeControl* ridden = bike();
    if (!ridden || !BoostButton) return;
    // StopBoost here is a member of the bike, not this class's method. An uninteractable button
    // refuses the boost even when the call comes from somewhere other than a click.
    if (ridden->speed >= kBoostSpeedLimit || ridden->StopBoost || !BoostButton->interactable)
        return;
    ridden->isboost = true;
    setBoostEffects(true);
    BoostButton->interactable = true;
}

void KVX_GameController::StopBoost() {
    if (BikeControl* ridden = bike()) ridden->isboost = false;
    setBoostEffects(false);
    // The button stays locked until the reserve passes 0.98 again: a boost stopped at 0.6 needs
    // about 380 frames of refilling.
    if (BoostButton) BoostButton->interactable = false;
}

void KVX_GameController::setBoostEffects(bool on) {
    // The blur is optional: without a camera, or a blur on it, the flames still switch.
    if (eng::BlurEffect* blur = Camera ? Camera->getComponent<eng::BlurEffect>() : nullptr)
        blur->setEnabled(on);
    setFlames(on);
}

void KVX_GameController::setFlames(bool on) {
    // At most the first two flames are switched; further tagged objects keep their state.
    for (std::size_t i = 0; i < NitroParticle.size() && i < 2; ++i) setActive(NitroParticle[i], on);
}

BikeControl* KVX_GameController::bike() const {
    // Looked up through PlayerMain on each call, so after SwitchPlayer the boost acts on the new
    // bike. The result is nullptr when no bike is set, and the callers check for it.
    return PlayerMain ? PlayerMain->getComponent<BikeControl>() : nullptr;
}

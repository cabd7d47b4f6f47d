#pragma once
#include <string>
#include <string_view>

class GameControllerLink;

/// The game state shared by the scenes: the chosen level and bike, and the state of the level
/// being played. A plain object created on first use; it lives for the whole run.
///
/// The forwarding operations reach the gameplay controller anew on every call, through the
/// object tagged "GameController". Outside the gameplay scene there is none: they then change
/// their own fields as usual, log a warning and forward nothing.
class GameManager {
  public:
    static GameManager& Instance();
    /// Back to the start-up state: no level or bike chosen, nothing played.
    static void reset();

    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    /// Starts the run, once: while `Initialized` is false, a fresh progress record becomes
    /// `SaveData::Instance`, the save file is loaded into it and `Initialized` becomes true.
    /// Every scene controller calls it when it starts; later calls change nothing.
    void StartRun();

    /// One objective is done: lowers `Objectives` (never below 0), then always calls the
    /// controller's level check with reason 0.
    void TaskComplete();
    /// The level is lost: the first call sets "Loose" and calls the level check with the reason;
    /// later calls only log a warning.
    void GameLoose(int reasonIndex);
    /// Shows or hides the bike at this index through the controller.
    void SwitchPlayer(int index, bool active);
    /// Stops the level timer.
    void PauseTimer();
    /// Lets the level timer count again.
    void ResumeTimer();

    /// The progress record has been created and loaded in this run.
    bool Initialized = false;
    /// The level to play, 1-based (second track from 11).
    int CurrentLevel = 0;
    /// Index of the chosen bike in the catalogue and the gameplay scene's bikes.
    int CurrentPlayer = 0;
    /// Empty while a level is played; "Loose" once it is lost.
    std::string GameStatus;
    /// Objectives of the current level not yet completed.
    int Objectives = 0;
    /// 1 once the player has started a level from the menus.
    int SessionStatus = 0;

  private:
    GameManager() = default;
    GameManager& operator=(GameManager&&) = default;
    /// The gameplay controller of the active scene, or nullptr (with a warning naming the call).
    GameControllerLink* controller(std::string_view operation) const;
};

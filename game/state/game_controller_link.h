#pragma once

/// What `GameManager` needs of the gameplay controller. The controller component
/// (`KVX_GameController`) implements it; `GameManager` finds it on the object tagged
/// "GameController".
class GameControllerLink {
  public:
    virtual ~GameControllerLink() = default;
    /// Decides between the next objective, a win and a loss; reasonIndex selects the loss reason.
    virtual void OnLevelCheck(int reasonIndex) = 0;
    /// Shows or hides the bike at this index of the controller's bikes.
    virtual void SwitchPlayer(int index, bool active) = 0;
    /// Stops (true) or resumes (false) the level timer.
    virtual void setTimerPaused(bool paused) = 0;
};

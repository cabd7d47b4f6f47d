#pragma once
#include "engine/core/component.h"

/// Forwards events bound in a scene (buttons, animation events) to `GameManager`.
class KVXDemo : public eng::Component {
  public:
    void TaskComplete();
    void GameLoose(int index);
    void PauseTimer();
    void ResumeTimer();
    /// Shows the bike at this index.
    void SwitchPlayer(int index);
};

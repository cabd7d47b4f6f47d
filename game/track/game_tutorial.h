#pragma once
#include "engine/core/component.h"

/// The in-game tutorial of level 1, as the instruction cubes see it. The panels, the arrow and
/// the slow motion come with the tutorial's own work; for now it counts the steps opened.
class GameTutorial : public eng::Component {
  public:
    /// Opens the next step.
    void NextInstruction();
    /// Steps opened since creation.
    int stepsOpened() const { return stepsOpened_; }

  private:
    int stepsOpened_ = 0;
};

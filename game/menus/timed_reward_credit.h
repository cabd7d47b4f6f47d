#pragma once
#include "engine/core/component.h"

/// Pays the coins of the timed-reward panel on its object: a claimed reward is added to the
/// progress record, saved at once, and the main menu's coin label shows it.
class TimedRewardCredit : public eng::Component {
  public:
    void awake() override;
};

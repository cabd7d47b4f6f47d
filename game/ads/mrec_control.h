#pragma once
#include "engine/core/component.h"

/// On a panel: while the panel is open, the MREC ad takes the top banner's place.
class MrecControl : public eng::Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

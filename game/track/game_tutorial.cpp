#include "game/track/game_tutorial.h"

#include "engine/core/component_registry.h"
#include "engine/core/operation_registry.h"

TJ_REGISTER_COMPONENT(GameTutorial);
TJ_REGISTER_OPERATION(GameTutorial, NextInstruction);

void GameTutorial::NextInstruction() { ++stepsOpened_; }

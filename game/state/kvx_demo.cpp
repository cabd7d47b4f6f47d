/*
 * Stateless handlers that pass each call straight to the shared GameManager.
 */
#include "game/state/kvx_demo.h"

#include "engine/core/component_registry.h"
#include "game/state/game_manager.h"

TJ_REGISTER_COMPONENT(KVXDemo);

void KVXDemo::TaskComplete() { GameManager::Instance().TaskComplete(); }

void KVXDemo::GameLoose(int index) { GameManager::Instance().GameLoose(index); }

void KVXDemo::PauseTimer() { GameManager::Instance().PauseTimer(); }

void KVXDemo::ResumeTimer() { GameManager::Instance().ResumeTimer(); }

// The flag is fixed to true, so this handler can show a bike but not hide one.
void KVXDemo::SwitchPlayer(int index) { GameManager::Instance().SwitchPlayer(index, true); }

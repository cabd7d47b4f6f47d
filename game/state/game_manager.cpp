/*
 * Holds the state that scenes share and passes level events to the gameplay controller of the
 * active scene. StartRun loads the saved progress once per run. TaskComplete and GameLoose change
 * their own fields before they look up the controller, so its level check already sees the new
 * values.
 */
#include "game/state/game_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/state/game_controller_link.h"
#include "game/state/game_keys.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

void GameManager::StartRun() {
    if (Initialized) return;
    // The record must exist before the load, which fills it in place and otherwise logs an error.
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
    Initialized = true;
}

// Assigns into the same object, so references from Instance() stay valid. Initialized turns false,
// so the next StartRun loads the save again.
void GameManager::reset() { Instance() = GameManager(); }

void GameManager::TaskComplete() {
    if (Objectives >= 1) --Objectives;
    if (GameControllerLink* link = controller("TaskComplete")) link->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (GameStatus == GameStatuses::Loose) {
        eng::Log::warning("Game loose being called multiple times !");
        return;
    }
    // Set before the level check, so a GameLoose call made from inside it stops at the warning.
    GameStatus = GameStatuses::Loose;
    if (GameControllerLink* link = controller("GameLoose")) link->OnLevelCheck(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
    if (GameControllerLink* link = controller("SwitchPlayer")) link->SwitchPlayer(index, active);
}

void GameManager::PauseTimer() {
    if (GameControllerLink* link = controller("PauseTimer")) link->setTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (GameControllerLink* link = controller("ResumeTimer")) link->setTimerPaused(false);
}

GameControllerLink* GameManager::controller(std::string_view operation) const {
    eng::GameObject* object = eng::GameObject::findWithTag(SceneTags::GameController);
    // A missing object and an object without the link component both give nullptr and the same
    // warning.
    GameControllerLink* link = object ? object->getComponent<GameControllerLink>() : nullptr;
    if (!link) {
        eng::Log::warning("GameManager." + std::string(operation) +
                          ": no gameplay controller on an object tagged \"" +
                          std::string(SceneTags::GameController) + "\"");
    }
    return link;
}

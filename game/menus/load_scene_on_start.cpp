/*
 * On its first update, starts the game manager's run and then requests the next scene
 * asynchronously.
 */
#include "game/menus/load_scene_on_start.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/serialize/fields.h"
#include "game/state/game_manager.h"

TJ_REGISTER_COMPONENT(LoadSceneOnStart);

void LoadSceneOnStart::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, NextScene); }

void LoadSceneOnStart::update() {
    // Updates can keep coming while the load is pending; the flag stops them from requesting it
    // again.
    if (started_) return;
    started_ = true;
    GameManager::Instance().StartRun();
    eng::SceneManager::loadSceneAsync(sceneName(NextScene));
}

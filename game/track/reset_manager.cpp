#include "game/track/reset_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serialize/fields.h"

TJ_REGISTER_COMPONENT(ResetManager);

void ResetManager::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, CheckPointText); }

void ResetManager::ShowCheckPointText() {
    ++checkPointsShown_;
    if (CheckPointText) CheckPointText->setActive(true);
    // Every call schedules its own hide, so the label goes 1.5 s after the first of two.
    invoke("Hide", 1.5f, [this] { Hide(); });
}

void ResetManager::Hide() {
    if (CheckPointText) CheckPointText->setActive(false);
}

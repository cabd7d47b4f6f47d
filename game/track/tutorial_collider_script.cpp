/*
 * Turns the bike's trigger contacts with tagged cubes into calls of the tutorial's
 * NextInstruction().
 */
#include "game/track/tutorial_collider_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "game/track/game_tutorial.h"

TJ_REGISTER_COMPONENT(TutorialColliderScript);

void TutorialColliderScript::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, GT); }

void TutorialColliderScript::onTriggerEnter(eng::Collider& other) {
    if (!other.compareTag("InstructionCube")) return;
    // Done before GT is checked, so a cube is used up even when no tutorial is assigned.
    other.gameObject().setActive(false);
    if (GT)
        GT->NextInstruction();
    else
        eng::Log::warning("TutorialColliderScript: no tutorial set");
}

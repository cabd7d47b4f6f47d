/*
 * Enabling the component schedules DestroyNow, which removes the whole game object and not just
 * this component.
 */
#include "game/track/destroy_object.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"

TJ_REGISTER_COMPONENT(DestroyObject);
TJ_REGISTER_OPERATION(DestroyObject, DestroyNow);

void DestroyObject::onEnable() {
    invoke("DestroyNow", kLifetime, [this] { DestroyNow(); });
}

void DestroyObject::DestroyNow() { eng::GameObject::destroy(&gameObject()); }

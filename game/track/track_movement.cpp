#include "game/track/track_movement.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

TJ_REGISTER_COMPONENT(TrackMovement);

void TrackMovement::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, MoveNow);
    TJ_FIELD(v, ShowInstruction);
}

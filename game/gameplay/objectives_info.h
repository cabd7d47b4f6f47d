#pragma once
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"

/// One objective of a level.
struct Objectives_Info {
    /// Marker or trigger of the objective, active while it is current; may be empty.
    eng::Ref<eng::GameObject> FinishPoint;
    /// Typed out letter by letter when the objective becomes current.
    std::string Instruction;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, FinishPoint);
        TJ_FIELD(v, Instruction);
    }
};

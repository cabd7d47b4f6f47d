#pragma once
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"

/// Where the chosen bike is placed when a level starts.
struct PlayerSpawn {
    /// The bike takes this position and rotation.
    eng::Ref<eng::Transform> SpawnPoint;

    void reflect(eng::FieldVisitor& v) { TJ_FIELD(v, SpawnPoint); }
};

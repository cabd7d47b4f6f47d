#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"

/// An object moved to its spawn point when a level starts.
struct ItemSpawner {
    eng::Ref<eng::GameObject> Item;
    /// The object takes this position and rotation.
    eng::Ref<eng::Transform> SpawnPoint;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, Item);
        TJ_FIELD(v, SpawnPoint);
    }
};

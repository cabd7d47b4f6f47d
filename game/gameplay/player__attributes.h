#pragma once
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/canvas_group.h"

/// One bike of the gameplay scene with its on-screen controls, at the index of the bike
/// catalogue.
struct Player_Attributes {
    /// The bike; only the chosen one is active.
    eng::Ref<eng::GameObject> PlayerObject;
    /// The controls are a canvas group, shown and hidden through alpha and interaction.
    bool isCanvasGroup = false;
    eng::Ref<eng::CanvasGroup> _PlayerControlsGroup;
    /// The controls are a scene object, shown and hidden by activation (when not a canvas group).
    bool isGameObject = false;
    eng::Ref<eng::GameObject> _PlayerControlsObject;

    void reflect(eng::FieldVisitor& v) {
        TJ_FIELD(v, PlayerObject);
        TJ_FIELD(v, isCanvasGroup);
        TJ_FIELD(v, _PlayerControlsGroup);
        TJ_FIELD(v, isGameObject);
        TJ_FIELD(v, _PlayerControlsObject);
    }
};

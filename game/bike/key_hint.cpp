/*
 * Counts scaled time in update and turns it into the canvas group's alpha until the object
 * switches itself off.
 */
#include "game/bike/key_hint.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"

TJ_REGISTER_COMPONENT(KeyHint);

void KeyHint::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, showSeconds);
    TJ_FIELD(v, fadeSeconds);
    TJ_FIELD(v, shownFor);
}

void KeyHint::awake() {
    group_ = getComponent<eng::CanvasGroup>();
    if (!group_) group_ = &gameObject().addComponent<eng::CanvasGroup>();
}

void KeyHint::update() {
    shownFor += eng::Time::deltaTime();
    const float fading = shownFor - showSeconds;
    // Returning here also keeps a fadeSeconds of 0 away from the division below. With the
    // defaults, 8.75 s gives 0.75 / 1.5, so alpha is 0.5.
    if (fading >= fadeSeconds) {
        gameObject().setActive(false);
        return;
    }
    if (group_) group_->alpha = fading <= 0 ? 1 : 1 - eng::math::Clamp01(fading / fadeSeconds);
}

/*
 * Gives the image its unlit colour at start, then registers a pose solver that recolours it from
 * the animator's playback time.
 */
#include "game/menus/star_light.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/image.h"

TJ_REGISTER_COMPONENT(StarLight);

void StarLight::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, unlitColor);
    TJ_FIELD(v, litColor);
    TJ_FIELD(v, seconds);
}

void StarLight::start() {
    if (auto* image = getComponent<eng::Image>()) image->color = unlitColor;
    auto* animator = getComponent<eng::Animator>();
    if (!animator) return;
    animator->addPoseSolver(*this, [this](eng::Animator& a) {
        auto* image = getComponent<eng::Image>();
        if (!image) return;
        // Capped at 1 so the blend stops at litColor: with seconds at 0.3, time 0.15 gives 0.5 and
        // time 0.6 gives 1. A duration of zero or less skips the division and gives litColor at
        // once.
        const float t = seconds > 0 ? std::min(1.0f, a.playbackTime() / seconds) : 1.0f;
        image->color = eng::Color::Lerp(unlitColor, litColor, t);
    });
}

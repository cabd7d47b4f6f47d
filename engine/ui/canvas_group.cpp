/*
 * Combines the canvas groups found on an object and up its chain of parents into one alpha or one
 * yes/no answer. The three queries share one walk up the transforms and differ only in how they
 * fold a group in. Nothing is cached, so a changed group counts from the next call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/math/math_helpers.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(CanvasGroup);

namespace {

/// Calls f on every enabled group of the object and its parents, nearest first.
template <class F>
void forEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (CanvasGroup* group : t->gameObject().getComponents<CanvasGroup>())
            if (group->enabled()) f(*group);
}

}  // namespace

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float alpha = 1;
    // Clamping each factor keeps the product within 0..1: alphas 0.5 and 3 give 0.5, and no
    // enabled group gives 1.
    forEachGroup(object, [&](const CanvasGroup& g) { alpha *= math::Clamp01(g.alpha); });
    return alpha;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool allowed = true;
    forEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

void CanvasGroup::reflect(FieldVisitor& v) {
    TJ_FIELD(v, alpha);
    TJ_FIELD(v, interactable);
    TJ_FIELD(v, blocksRaycasts);
}

}  // namespace eng

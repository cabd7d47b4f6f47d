/*
 * Works out a widget's state and tint on demand from its own flag, the canvas groups above it and
 * the pointers the UI system tracks. No state is stored here, so the answers follow a change at
 * once.
 */
#include "engine/ui/selectable.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/serialize/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {
const UiSystem* uiSystem() {
    // May be null; held and hovered then answer false.
    return Engine::exists() ? Engine::current().findSystem<UiSystem>() : nullptr;
}
}  // namespace

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::allowsInteraction(gameObject());
}

bool Selectable::isHeld() const {
    const UiSystem* ui = uiSystem();
    return ui && isActiveAndEnabled() && isInteractable() && ui->isHeld(*this);
}

bool Selectable::isHovered() const {
    const UiSystem* ui = uiSystem();
    return ui && isActiveAndEnabled() && ui->isHovered(*this);
}

Color Selectable::stateColor() const {
    // Must come first: isHovered() ignores interactability, so a disabled widget under the pointer
    // would otherwise look highlighted. Held precedes hovered because a held widget is also under
    // its pointer.
    if (!isInteractable()) return disabledColor;
    if (isHeld()) return pressedColor;
    if (isHovered()) return highlightedColor;
    return normalColor;
}

Graphic* Selectable::shownGraphic() const {
    if (Graphic* target = targetGraphic.get()) return target;
    return getComponent<Graphic>();
}

void Selectable::reflect(FieldVisitor& v) {
    TJ_FIELD(v, interactable);
    TJ_FIELD(v, targetGraphic);
    TJ_FIELD(v, normalColor);
    TJ_FIELD(v, highlightedColor);
    TJ_FIELD(v, pressedColor);
    TJ_FIELD(v, disabledColor);
}

}  // namespace eng

/*
 * Runs a click in two stages, code listeners before scene-bound calls, and exposes only the bound
 * calls to the field visitor.
 */
#include "engine/ui/button.h"

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"

namespace eng {

TJ_REGISTER_COMPONENT(Button);

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    onClickBindings.invoke();
    return true;
}

void Button::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    field(v, "onClick", onClickBindings);
}

}  // namespace eng

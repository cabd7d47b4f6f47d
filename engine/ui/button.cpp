#include "engine/ui/button.h"

#include "engine/core/component_registry.h"

namespace eng {

TJ_REGISTER_COMPONENT(Button);

bool Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    onClick.invoke();
    return true;
}

}  // namespace eng

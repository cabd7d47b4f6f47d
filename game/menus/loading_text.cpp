/*
 * Turns the slider's value into a whole percentage and rewrites the label with it on each update,
 * provided both widgets are set.
 */
#include "game/menus/loading_text.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/serialize/fields.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/menus/menu_helpers.h"

TJ_REGISTER_COMPONENT(LoadingText);

void LoadingText::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, LoadingTextObj);
    TJ_FIELD(v, ImageForCalculation);
    TJ_FIELD(v, LoadingInt);
}

void LoadingText::onEnable() { LoadingInt = 0; }

void LoadingText::update() {
    if (!ImageForCalculation || !LoadingTextObj) return;
    // The cast drops the fraction: 0.579 shows as 57 and 0.999 as 99.
    LoadingInt = static_cast<int>(ImageForCalculation->value() * 100.0f);
    LoadingTextObj->text =
        menus::localized("loading.progress", "Loading :") + std::to_string(LoadingInt) + "%";
}

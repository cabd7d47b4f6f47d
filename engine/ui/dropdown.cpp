/*
 * Keeps the option labels and the chosen position, and mirrors the chosen label into the caption.
 * Both public setters end in one private step that stores the value, refreshes the caption and
 * only then notifies. Which list is open is known to the UI system alone, so isExpanded() asks
 * there.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/serialize/fields.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace eng {

TJ_REGISTER_COMPONENT(Dropdown);

void Dropdown::addOptions(const std::vector<std::string>& labels) {
    options_.insert(options_.end(), labels.begin(), labels.end());
    refreshShownValue();
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::setValue(int value) { set(value, true); }

void Dropdown::setValueWithoutNotify(int value) { set(value, false); }

void Dropdown::set(int value, bool notify) {
    // Compares the request before clamping: with 3 options and value 2, asking for 5 still
    // notifies with 2. The empty check also keeps the clamp's upper bound from falling to -1.
    if (value == value_ || options_.empty()) return;
    value_ = std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    refreshShownValue();
    if (!notify) return;
    onValueChanged.invoke(value_);
    onValueChangedBindings.invoke(value_);
}

void Dropdown::show() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    Engine::current().system<UiSystem>().openList(*this);
}

void Dropdown::hide() {
    if (!Engine::exists()) return;
    // Without the comparison, disabling one dropdown would close a list that another has open.
    if (UiSystem* ui = Engine::current().findSystem<UiSystem>(); ui && ui->openList() == this)
        ui->closeList();
}

bool Dropdown::isExpanded() const {
    const UiSystem* ui = Engine::exists() ? Engine::current().findSystem<UiSystem>() : nullptr;
    return ui && ui->openList() == this;
}

void Dropdown::refreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // reflect() does not clamp value_, so it may lie outside the options; the caption is then
    // blank.
    const bool chosen = value_ >= 0 && value_ < static_cast<int>(options_.size());
    caption->text = chosen ? options_[value_] : std::string();
}

void Dropdown::onEnable() { refreshShownValue(); }

void Dropdown::onDisable() { hide(); }

void Dropdown::reflect(FieldVisitor& v) {
    Selectable::reflect(v);
    TJ_FIELD(v, captionText);
    field(v, "options", options_);
    field(v, "value", value_);
    field(v, "onValueChanged", onValueChangedBindings);
}

}  // namespace eng

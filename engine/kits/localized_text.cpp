/*
 * Ties a label to a translation key: awake saves the authored text and subscribes, language
 * changes rewrite the label through refresh, and onDestroy unsubscribes.
 */
#include "engine/kits/localized_text.h"

#include "engine/core/component_registry.h"
#include "engine/kits/localization.h"
#include "engine/serialize/fields.h"
#include "engine/ui/text.h"

namespace eng {

TJ_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::awake() {
    // Must come before refresh, which overwrites the label and falls back to this copy.
    if (Text* label = getComponent<Text>()) authored_ = label->text;
    subscription_ = Localization::subscribe([this](int) { refresh(); });
    refresh();
}

void LocalizedText::onDestroy() {
    // The listener captures this, so it must not outlive the component.
    Localization::unsubscribe(subscription_);
    subscription_ = -1;
}

void LocalizedText::refresh() {
    Text* label = getComponent<Text>();
    if (!label || key.empty()) return;
    label->text = Localization::find(key).value_or(authored_);
}

void LocalizedText::reflect(FieldVisitor& v) { TJ_FIELD(v, key); }

}  // namespace eng

/*
 * Fills a dropdown from the list of available languages and ties it to the current language, all
 * in start. The same list gives the labels, the lookup on a change and the starting selection, so
 * its order must stay the same across the three.
 */
#include "game/menus/localization_dropdown.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/kits/localization.h"
#include "engine/kits/system_language.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/ui/dropdown.h"

TJ_REGISTER_COMPONENT(LocalizationDropdown);

void LocalizationDropdown::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, m_Languages); }

void LocalizationDropdown::start() {
    eng::Dropdown* dropdown = getComponent<eng::Dropdown>();
    if (!dropdown) {
        eng::Log::error("Please add a Dropdown beside the LocalizationDropdown in the inspector !");
        return;
    }
    const std::vector<int> languages = eng::Localization::availableLanguages();
    std::vector<std::string> labels;
    for (int language : languages) {
        // A language that has no text for the key is labelled with its SystemLanguages name
        // instead.
        labels.push_back(eng::Localization::find(m_Languages, language)
                             .value_or(std::string(eng::SystemLanguages::name(language))));
    }
    dropdown->addOptions(labels);
    // The list is captured by copy because the listener outlives start. With the list {10, 22},
    // picking index 1 sets language 22.
    dropdown->onValueChanged.addListener([languages](int value) {
        const int language = languages[static_cast<std::size_t>(value)];
        eng::Localization::setCurrentLanguage(language);
        eng::Log::info("Language: " + std::string(eng::SystemLanguages::name(language)));
    });
    // A current language missing from the list gives -1, which the dropdown turns into its
    // first option.
    auto current =
        std::find(languages.begin(), languages.end(), eng::Localization::currentLanguage());
    // The distance from the start of the list is the index: with {10, 22, 30} and 30 current, it
    // is 2.
    dropdown->setValue(current == languages.end() ? -1
                                                  : static_cast<int>(current - languages.begin()));
}

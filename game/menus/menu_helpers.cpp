/*
 * Looks up localized text with a fallback, and shows or raises the coin balance held by the
 * SaveData instance. Both coin functions do nothing while no such instance exists.
 */
#include "game/menus/menu_helpers.h"

#include <string>

#include "engine/kits/localization.h"
#include "engine/ui/text.h"
#include "game/menus/kvx_main_menu.h"
#include "game/state/kvx_save_load.h"
#include "game/state/save_data.h"

namespace menus {

std::string localized(std::string_view key, std::string_view english) {
    return eng::Localization::find(key).value_or(std::string(english));
}

std::string localizedData(const std::string& textOrKey) {
    // The test for blanks keeps sentences out: "Fast. Light." has a dot but also a space, so it is
    // returned unchanged.
    const bool key = textOrKey.find('.') != std::string::npos &&
                     textOrKey.find_first_of(" \t\n") == std::string::npos;
    return key ? eng::Localization::text(textOrKey) : textOrKey;
}

void showCoins(const eng::Ref<eng::Text>& label) {
    if (label && SaveData::Instance) label->text = std::to_string(SaveData::Instance->Coins);
}

void creditCoins(int amount) {
    if (!SaveData::Instance) return;
    // The balance changes first, so that the save and the label both carry the new amount.
    SaveData::Instance->AddCoins(amount);
    KVX_SaveLoad::SaveProgress();
    if (KVX_MainMenu* menu = KVX_MainMenu::instance.get()) menu->CoinUpdate();
}

}  // namespace menus

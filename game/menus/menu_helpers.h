#pragma once
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace eng {
class Text;
}

/// Small steps the menu controllers share.
namespace menus {

/// Activates or deactivates the object, when there is one.
inline void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

/// The key's text in the current language; the English given here where no language has it.
std::string localized(std::string_view key, std::string_view english);

/// A text of the scene's data: the text of the language files' key when it is written as a key
/// (a dot and no blanks, like "select.info_sprint"), else the text as it stands.
std::string localizedData(const std::string& textOrKey);

/// Writes the coin balance of the progress record into the label, in plain decimal digits.
void showCoins(const eng::Ref<eng::Text>& label);

}  // namespace menus

namespace menus {

/// Pays coins: adds them to the progress record, saves it at once and refreshes the coin label
/// of the main menu, when one is live.
void creditCoins(int amount);

}  // namespace menus

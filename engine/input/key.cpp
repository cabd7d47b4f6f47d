/*
 * Turns keys into names and names back into keys. The name table is indexed by the numeric value
 * of Key, so its entries have to stay in the order of the enum; a key added there needs its name
 * at the same place here. Lookup by name tries the full names first, then the short aliases, then
 * single digits.
 */
#include "engine/input/key.h"

#include <array>
#include <cctype>

namespace eng {

namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "PageUp", "PageDown", "Home", "End", "Insert", "Delete",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
// clang-format on

struct Alias {
    std::string_view name;
    Key key;
};
constexpr std::array<Alias, 7> kAliases = {{{"Up", Key::UpArrow},
                                            {"Down", Key::DownArrow},
                                            {"Left", Key::LeftArrow},
                                            {"Right", Key::RightArrow},
                                            {"Enter", Key::Return},
                                            {"Esc", Key::Escape},
                                            {"Shift", Key::LeftShift}}};

// Compares byte by byte; the casts to unsigned char matter because tolower is undefined for
// negative values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

std::string_view keyName(Key key) {
    auto index = static_cast<std::size_t>(key);
    // Values outside the table, such as Key::Count, also read as "None".
    return index < kNames.size() ? kNames[index] : "None";
}

std::optional<Key> keyFromName(std::string_view name) {
    // Starts at 1 so that the text "None" is not accepted as a key.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (sameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
    for (const Alias& alias : kAliases)
        if (sameIgnoringCase(alias.name, name)) return alias.key;
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

}  // namespace eng

#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

/// Keyboard keys by what is printed on them (a letter key is the key that types that letter).
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    PageUp, PageDown, Home, End, Insert, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// The key's name as scripts write it ("PageUp", "LeftShift", "G", "Alpha1").
std::string_view keyName(Key key);
/// The key of a name, in any letter case; also accepts "Up", "Down", "Left", "Right", "Enter",
/// "Esc", "Shift" (the left one) and the digits "0".."9". Nothing for an unknown name.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace eng

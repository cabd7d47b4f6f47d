#pragma once
#include <string_view>

/// The web pages the menus open in the system browser. They are settings of the build: change
/// them here for another store or site.
namespace WebPages {
/// The game's own store page, where a player rates it.
inline constexpr std::string_view GameStorePage = "https://tidejump.example.org/store/tidejump";
/// The store's list of all of the developer's games.
inline constexpr std::string_view DeveloperStorePage = "https://tidejump.example.org/store/games";
inline constexpr std::string_view PrivacyPolicy = "https://tidejump.example.org/privacy";
}  // namespace WebPages

#pragma once
#include <array>
#include <cstdint>
#include <string_view>

/// The game's scenes; a scene is loaded by its value's name ("GamePlay").
enum class Scenes : std::int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    LevelSelection = 2,
    PlayerSelection = 3,
    GamePlay = 4,
};

/// The value names, in value order (for scene files).
constexpr std::array<std::string_view, 5> enumNames(Scenes) {
    return {"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection", "GamePlay"};
}

/// The name of the scene to load for a value; empty for a value outside the enumeration.
constexpr std::string_view sceneName(Scenes scene) {
    auto names = enumNames(scene);
    auto index = static_cast<std::size_t>(scene);
    return index < names.size() ? names[index] : std::string_view();
}

#pragma once
#include <array>
#include <cstdint>
#include <string_view>

/// Kinds of level reward; only coins have an effect, others are only logged.
enum class RewardTypes : std::int32_t {
    Coins = 0,
    Other = 1,
};

constexpr std::array<std::string_view, 2> enumNames(RewardTypes) { return {"Coins", "Other"}; }

/*
 * Runs one table of sums through SaveData::AddCoins, writing Coins directly and reading back the
 * stored balance.
 */
#include "game/state/save_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();

TEST(SaveDataCoins, AddingStopsAtTheLimitsOfA32BitBalanceInsteadOfWrapping) {
    // 2147483600 + 300 would pass the maximum 2147483647 by 253, so that row expects the maximum
    // itself.
    const struct {
        int balance, amount, expected;
    } cases[] = {
        {0, 300, 300},
        {2147483600, 300, kMost},  // a star for a player near the top
        {kMost - 300, 300, kMost},
        {kMost, 300, kMost},
        {kMost, kMost, kMost},
        {500, -200, 300},  // a purchase
        {kLeast + 100, -300, kLeast},
    };
    for (const auto& c : cases) {
        // A new record per row keeps balances apart.
        SaveData record;
        record.Coins = c.balance;
        record.AddCoins(c.amount);
        EXPECT_EQ(record.Coins, c.expected) << c.balance << " + " << c.amount;
    }
}

}  // namespace

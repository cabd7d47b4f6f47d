/*
 * Checks the bike selection scene: how saved locks are merged with the catalogue, what each bike
 * offers, buying, and the ways out. A test writes a save file with saveWith, then start() opens
 * the scene, which reads that file; the reverse order would leave the scene with the old progress.
 * Results are compared in up to three places: the screen, SaveData in memory and the file itself.
 */
#include "game/menus/kvx_player_selection.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "tests/game/menus/menu_scene_fixture.h"

namespace {

class PlayerSelectionTest : public MenuScene {
  protected:
    // Can be called repeatedly in one test. Each call opens the scene anew and replaces the
    // selection pointer, so references taken from the earlier selection must not be used
    // afterwards.
    void start() {
        open("PlayerSelection");
        selection =
            eng::GameObject::find("/SelectionController")->getComponent<KVX_PlayerSelection>();
        frames(1);
    }
    std::vector<bool> savedLocks() const {
        std::vector<bool> locks;
        for (const PlayerStats& bike : SaveData::Instance->Players) locks.push_back(bike.Lock);
        return locks;
    }
    // Replaces SaveData::Instance with what the file holds. Checks on the state in memory must
    // therefore come before this call, and later reads of SaveData::Instance see the file's
    // values.
    static std::vector<bool> fileLocks() {
        SaveData::Instance.reset();
        KVX_SaveLoad::LoadProgress();
        std::vector<bool> locks;
        for (const PlayerStats& bike : SaveData::Instance->Players) locks.push_back(bike.Lock);
        return locks;
    }
    // Moves forward only: an index below the current one changes nothing. The index must be at
    // most 4, because Next stays on the last bike and the loop would not end.
    void showBike(int index) {
        while (selection->current < index) selection->Next();
    }
    // Reads the button's state without pressing it, so asking does not buy anything.
    bool payable() const {
        return object("/Canvas/PurchaseDialog/Card/PayCoins")
            ->getComponent<eng::Button>()
            ->interactable;
    }

    KVX_PlayerSelection* selection = nullptr;
};

TEST_F(PlayerSelectionTest, TheSaveAndTheCatalogueAreReconciledAtStart) {
    // The catalogue: STANDARD open, SPRINT, TRAIL, STORM, TIDE RUNNER locked.
    struct Case {
        const char* what;
        std::vector<PlayerStats> saved;
        std::vector<bool> expected;
    };
    // Locks are matched by name, not by position. In the last case OLD sits second, so copying by
    // position would give TRAIL the open lock of SPRINT; by name the result is open, open, locked,
    // locked, open, and OLD is gone. Bikes the save does not know take the catalogue's lock, which
    // is also why an empty save gives the catalogue unchanged.
    const std::vector<Case> cases = {
        {"first run", {}, {false, true, true, true, true}},
        {"bikes added at the end",
         {{"STANDARD", false}, {"SPRINT", false}},
         {false, false, true, true, true}},
        {"a bike of an old version",
         {{"STANDARD", false},
          {"OLD", false},
          {"SPRINT", false},
          {"TRAIL", true},
          {"STORM", true},
          {"TIDE RUNNER", false}},
         {false, false, true, true, false}},
    };
    for (const Case& c : cases) {
        saveWith(0, c.saved);
        start();
        EXPECT_EQ(savedLocks(), c.expected) << c.what;
        std::vector<bool> shown;
        for (const PlayerAttributes& bike : selection->Players) shown.push_back(bike.Locked);
        EXPECT_EQ(shown, c.expected) << c.what;
        // Comes last in the round because it swaps the save in memory for the one from the file.
        // It shows that the merged list was written back at start, without a purchase or a
        // selection.
        EXPECT_EQ(fileLocks(), c.expected) << c.what;
    }
}

TEST_F(PlayerSelectionTest, TheEndsHideTheirArrowAndALockedBikeOffersItsUnlock) {
    saveWith(0);
    start();
    struct Case {
        int bike;
        bool prev, next, select, unlock;
        std::string info;
    };
    // The rows go up in bike order, since showBike cannot go back within the same scene. An open
    // bike shows Select and an empty info text; a locked one shows Unlock and its own Info.
    for (const Case& c : {Case{0, false, true, true, false, ""},
                          Case{1, true, true, false, true, selection->Players[1].Info},
                          Case{4, true, false, false, true, selection->Players[4].Info}}) {
        showBike(c.bike);
        EXPECT_EQ(shown("/Canvas/Prev"), c.prev) << c.bike;
        EXPECT_EQ(shown("/Canvas/Next"), c.next) << c.bike;
        EXPECT_EQ(shown("/Canvas/Select"), c.select) << c.bike;
        EXPECT_EQ(shown("/Canvas/Unlock"), c.unlock) << c.bike;
        EXPECT_EQ(text("/Canvas/Stats/Info"), c.info) << c.bike;
        EXPECT_TRUE(shown("/Turntable/Bike" + std::to_string(c.bike)));
    }
    selection->Next();  // past the last bike: nothing changes
    EXPECT_EQ(selection->current, 4);
}

TEST_F(PlayerSelectionTest, StatBarsShowTheRatingsOutOfAHundred) {
    saveWith(0);
    start();
    showBike(1);
    const PlayerAttributes& sprint = selection->Players[1];
    // A bar's fill runs from 0 to 1, so a rating of 60 fills 0.6 of it. The cast makes this a
    // float division; a whole-number one would give 0 for each rating below 100.
    EXPECT_FLOAT_EQ(object("/Canvas/Stats/Speed/Back/Bar")->getComponent<eng::Image>()->fillAmount,
                    static_cast<float>(sprint.Speed) / 100);
    EXPECT_FLOAT_EQ(
        object("/Canvas/Stats/Handling/Back/Bar")->getComponent<eng::Image>()->fillAmount,
        static_cast<float>(sprint.Handling) / 100);
}

TEST_F(PlayerSelectionTest, APurchaseNeedsMoreCoinsThanThePrice) {
    struct Case {
        int coins;
        bool payable;
    };
    // The comparison is strict: exactly 1500 coins do not pay for a price of 1500, while 1501 do.
    // The dialog opens in each case and only the pay button differs. Each row needs its own save
    // and start, as the balance is read from the file.
    for (Case c : {Case{1499, false}, Case{1500, false}, Case{1501, true}}) {
        saveWith(c.coins);
        start();
        showBike(1);  // SPRINT, 1500 coins
        ASSERT_TRUE(click("/Canvas/Unlock"));
        EXPECT_TRUE(shown("/Canvas/PurchaseDialog"));
        EXPECT_EQ(text("/Canvas/PurchaseDialog/Card/PayCoins/Price"), "1500");
        EXPECT_EQ(payable(), c.payable) << c.coins;
    }
}

TEST_F(PlayerSelectionTest, ABoughtBikeIsPaidUnlockedAndSavedAtOnce) {
    saveWith(1600);
    start();
    showBike(1);
    ASSERT_TRUE(click("/Canvas/Unlock"));
    ASSERT_TRUE(click("/Canvas/PurchaseDialog/Card/PayCoins"));
    EXPECT_EQ(text("/Canvas/PurchaseText"), "Purchase Successful");
    EXPECT_FALSE(shown("/Canvas/PurchaseDialog"));
    EXPECT_TRUE(shown("/Canvas/Select"));
    EXPECT_EQ(text("/Canvas/Coins/CoinText"), "100");
    // Reading the locks from the file also reloads SaveData, so the balance below is the saved
    // one: 1600 - 1500 = 100. The parentheres around the vector keep the macro from splitting it
    // at its commas.
    EXPECT_EQ(fileLocks(), (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(SaveData::Instance->Coins, 100);
}

TEST_F(PlayerSelectionTest, TooFewCoinsChangeNothingButTheMessage) {
    saveWith(300);
    start();
    showBike(1);
    selection->Buy();
    // The method checks the balance itself and does not rely on the button being disabled. The
    // dialog stays open after the refusal.
    selection->pruchaseCarCoin();  // as a bound call would, past the disabled button
    EXPECT_EQ(text("/Canvas/PurchaseText"), "Need More Coins");
    EXPECT_TRUE(shown("/Canvas/PurchaseDialog"));
    EXPECT_EQ(SaveData::Instance->Coins, 300);
    EXPECT_TRUE(selection->Players[1].Locked);
    EXPECT_EQ(fileLocks()[1], true);
}

TEST_F(PlayerSelectionTest, SelectHandsTheBikeOnAndLevelSelectionFollowsAfterFourSeconds) {
    saveWith(0);
    start();
    ASSERT_TRUE(click("/Canvas/Select"));
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0);
    EXPECT_TRUE(shown("/Canvas/LoadingPanel"));
    // 3.5 s and then 4.5 s in all leave half a second on either side of the four-second wait, so a
    // frame more or less does not matter.
    seconds(3.5f);
    EXPECT_EQ(activeScene(), "PlayerSelection");
    seconds(1);
    EXPECT_EQ(activeScene(), "LevelSelection");
}

TEST_F(PlayerSelectionTest, BackGoesToTheMainMenu) {
    saveWith(0);
    start();
    ASSERT_TRUE(click("/Canvas/Back"));
    // Back has no loading wait as Select does: one frame is enough for the change of scene.
    frames(1);
    EXPECT_EQ(activeScene(), "MainMenu");
}

}  // namespace

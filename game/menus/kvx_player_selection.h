#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/time/async_operation.h"
#include "engine/time/sequence.h"
#include "game/menus/selection_elements.h"
#include "game/state/player_attributes.h"
#include "game/state/scenes.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

/// The controller of bike selection: one bike of the catalogue at a time with its model, three
/// stat bars and lock state; previous and next; buying a locked bike for coins (written to the
/// progress record and saved at once); and on to level selection with the displayed bike.
class KVX_PlayerSelection : public eng::Component {
  public:
    // Fields, in the order scene files know them.
    /// Loaded by the back button (the main menu).
    Scenes PreviousScene = Scenes::SplashScreen;
    /// Loaded to go on (level selection).
    Scenes NextScene = Scenes::SplashScreen;
    Selection_Elements Selection_UI;
    eng::Ref<eng::Text> coinText;
    /// The result of the last purchase.
    eng::Ref<eng::Text> purchaseText;
    eng::Ref<eng::GameObject> AdNotAvailable;
    eng::Ref<eng::GameObject> LoadingPanel;
    /// The catalogue, in display order; its lock flags come from the save at start.
    std::vector<PlayerAttributes> Players;
    /// The pending load of NextScene.
    std::shared_ptr<eng::AsyncOperation> async;
    /// The displayed bike.
    int current = 0;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;
    void update() override;

    /// Refreshes the whole screen for the displayed bike.
    void GetPlayerInfo();
    void CoinUpdate();
    void Previous();
    void Next();
    /// Goes on with the displayed bike: level selection after 4 seconds.
    void PlayLevel();
    void BackBtn();
    /// Opens the purchase dialog.
    void Buy();
    /// Buys the displayed bike when the balance covers its price.
    void pruchaseCarCoin();
    /// Unlocks the displayed bike without taking coins.
    void purchaseCarIAP();
    void BackAdNotAvailable();
    /// Shows the loading overlay and goes on after 3 seconds.
    void ExPlay_me();

  private:
    void CheckSaveDataPlayers();
    eng::Sequence LevelStart();
    eng::Sequence Ex_play_me();
    /// The displayed bike, or nullptr when current is outside the catalogue.
    PlayerAttributes* shown();
    void showPrice(const PlayerAttributes& bike);
    void showLockState(const PlayerAttributes& bike);
    void showNavigation();
    void unlockShown();
    void setPurchaseText(const std::string& text);
    /// The scene may give a bike's Info as a key of the language files: it becomes that key's
    /// text in the current language.
    void localizeInfo();
};

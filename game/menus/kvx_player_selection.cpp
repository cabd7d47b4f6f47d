/*
 * Runs the bike selection screen around one index, current, into the catalogue Players. start
 * passes the catalogue through PlayerDataHandler, localizes its texts and draws the chosen bike;
 * Previous, Next and a purchase change the state and then call GetPlayerInfo, which redraws the
 * screen. Both purchase paths end in unlockShown, which updates save data, catalogue entry and
 * display together. PlayLevel passes the index to GameManager and loads the next scene after a
 * wait.
 */
#include "game/menus/kvx_player_selection.h"

#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "game/ads/ad_manager_link.h"
#include "game/menus/menu_helpers.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "game/state/log_events.h"
#include "game/state/player_data_handler.h"
#include "game/state/save_data.h"

TJ_REGISTER_COMPONENT(KVX_PlayerSelection);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, GetPlayerInfo);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, CoinUpdate);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, Previous);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, Next);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, PlayLevel);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, BackBtn);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, Buy);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, pruchaseCarCoin);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, purchaseCarIAP);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, BackAdNotAvailable);
TJ_REGISTER_OPERATION(KVX_PlayerSelection, ExPlay_me);

namespace {

constexpr float kLevelStartDelay = 4;
constexpr float kLoadingDelay = 3;
constexpr const char* kPurchasedKey = "select.purchase_successful";
constexpr const char* kPurchased = "Purchase Successful";
constexpr const char* kNeedMoreCoinsKey = "select.need_more_coins";
constexpr const char* kNeedMoreCoins = "Need More Coins";

void setShown(const eng::Ref<eng::Button>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

void fill(const eng::Ref<eng::Image>& bar, int rating) {
    if (bar) bar->fillAmount = static_cast<float>(rating) / 100.0f;
}

}  // namespace

using menus::setActive;

void KVX_PlayerSelection::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, PreviousScene);
    TJ_FIELD(v, NextScene);
    TJ_FIELD(v, Selection_UI);
    TJ_FIELD(v, coinText);
    TJ_FIELD(v, purchaseText);
    TJ_FIELD(v, AdNotAvailable);
    TJ_FIELD(v, LoadingPanel);
    TJ_FIELD(v, Players);
    TJ_FIELD(v, current);
}

void KVX_PlayerSelection::start() {
    AdManagerLink::current().ShowBannerTop();
    eng::Time::setTimeScale(1);
    eng::AudioSystem::current().setPaused(false);
    GameManager::Instance().StartRun();
    // The next three calls build on each other: the handler's result replaces the whole list,
    // localizeInfo then rewrites its texts, and GetPlayerInfo draws them.
    CheckSaveDataPlayers();
    localizeInfo();
    GetPlayerInfo();
    CoinUpdate();
    setPurchaseText("");
    if (SaveData::Instance && SaveData::Instance->UnlockPlayer) {
        for (PlayerAttributes& bike : Players) {
            bike.Locked = false;
            eng::Log::info("Player");
        }
    }
}

void KVX_PlayerSelection::update() { CoinUpdate(); }

void KVX_PlayerSelection::CheckSaveDataPlayers() {
    PlayerDataHandler handler;
    Players = handler.CheckSaveDataPlayers(Players);
}

// Returns a pointer into Players, or null when current lies outside the catalogue. It stays valid
// until the list is replaced or resized, so callers fetch it anew and do not store it.
PlayerAttributes* KVX_PlayerSelection::shown() {
    if (current < 0 || current >= static_cast<int>(Players.size())) return nullptr;
    return &Players[static_cast<std::size_t>(current)];
}

void KVX_PlayerSelection::GetPlayerInfo() {
    // Runs before the range check, so an index outside the catalogue leaves no bike visible when
    // the error is logged.
    for (std::size_t i = 0; i < Players.size(); ++i)
        setActive(Players[i].PlayerObject, static_cast<int>(i) == current);
    const PlayerAttributes* bike = shown();
    if (!bike) {
        eng::Log::error("KVX_PlayerSelection: bike " + std::to_string(current) +
                        " is not in the catalogue of " + std::to_string(Players.size()) +
                        " bikes in the inspector !");
        return;
    }
    fill(Selection_UI.Speed_Bar, bike->Speed);
    fill(Selection_UI.Handling_Bar, bike->Handling);
    fill(Selection_UI.Acceleration_Bar, bike->Acceleration);
    // A redraw closes the purchase dialog, so stepping to another bike or completing a purchase
    // ends it too.
    setActive(Selection_UI.PurchaseDialog, false);
    if (bike->UnlockThroughCoins) showPrice(*bike);
    showLockState(*bike);
    showNavigation();
}

void KVX_PlayerSelection::showPrice(const PlayerAttributes& bike) {
    eng::Button* purchase = Selection_UI.PurchaseButtonWithCoins.get();
    if (!purchase) return;
    purchase->gameObject().setActive(true);
    eng::Transform& button = purchase->transform();
    // The price label is the text on the button's first child; a button without one is still
    // shown, just without a price.
    if (button.childCount() > 0)
        if (auto* price = button.child(0)->gameObject().getComponent<eng::Text>())
            price->text = std::to_string(bike.CoinsPrice);
    purchase->interactable = SaveData::Instance && SaveData::Instance->Coins > bike.CoinsPrice;
}

// Play and Buy take turns: a locked bike shows its Info text and Buy, an unlocked one an empty
// text and Play.
void KVX_PlayerSelection::showLockState(const PlayerAttributes& bike) {
    if (eng::Text* info = Selection_UI.InfoText.get())
        info->text = bike.Locked ? bike.Info : "";
    setShown(Selection_UI.PlayBtn, !bike.Locked);
    setShown(Selection_UI.BuyButton, bike.Locked);
}

// With three bikes, index 0 offers just the next button, index 1 both and index 2 just the
// previous one.
void KVX_PlayerSelection::showNavigation() {
    const int last = static_cast<int>(Players.size()) - 1;
    setActive(Selection_UI.PrevBtn, current != 0);
    setActive(Selection_UI.NextBtn, current == 0 || current != last);
}

void KVX_PlayerSelection::CoinUpdate() { menus::showCoins(coinText); }

// The buttons at the ends are hidden; a bound call or key that still steps past an end is
// ignored instead of showing a bike the catalogue does not have.
void KVX_PlayerSelection::Previous() {
    if (current <= 0) return;
    --current;
    GetPlayerInfo();
}

void KVX_PlayerSelection::Next() {
    if (current + 1 >= static_cast<int>(Players.size())) return;
    ++current;
    GetPlayerInfo();
}

void KVX_PlayerSelection::PlayLevel() {
    LogEvents::Instance().Event(NamedEvents::PlayerSelectionToLevelSelection,
                                NamedEvents::PlayerSelectionToLevelSelection,
                                NamedEvents::Completed);
    GameManager& game = GameManager::Instance();
    game.SessionStatus = 1;
    game.CurrentPlayer = current;
    startSequence(LevelStart());
    sendAnalyticsEvent(AnalyticsEvents::PlayerSelectionStart);
}

eng::Sequence KVX_PlayerSelection::LevelStart() {
    co_await eng::WaitForSeconds(kLevelStartDelay);
    async = eng::SceneManager::loadSceneAsync(sceneName(NextScene));
    // The condition holds its own share of the operation, so the wait does not depend on the async
    // member staying unchanged.
    const std::shared_ptr<eng::AsyncOperation> load = async;
    co_await eng::WaitUntil([load] { return load->isDone(); });
}

void KVX_PlayerSelection::BackBtn() {
    LogEvents::Instance().Event(NamedEvents::PlayerSelectionToMainMenu,
                                NamedEvents::PlayerSelectionToMainMenu, NamedEvents::Completed);
    eng::SceneManager::loadScene(sceneName(PreviousScene));
}

void KVX_PlayerSelection::Buy() {
    setActive(Selection_UI.PurchaseDialog, true);
    CoinUpdate();
}

void KVX_PlayerSelection::pruchaseCarCoin() {
    const PlayerAttributes* bike = shown();
    if (!bike || !SaveData::Instance) return;
    if (SaveData::Instance->Coins >= bike->CoinsPrice) {
        // Deducted before unlockShown because that saves the progress: the lower balance and the
        // unlocked bike go into the same save.
        SaveData::Instance->Coins -= bike->CoinsPrice;
        unlockShown();
    } else {
        setPurchaseText(menus::localized(kNeedMoreCoinsKey, kNeedMoreCoins));
    }
    CoinUpdate();
}

void KVX_PlayerSelection::purchaseCarIAP() {
    eng::Log::info("purchaseCarIAP ");
    // unlockShown uses both the bike and the save data without testing them, so each purchase path
    // checks them first.
    if (!shown() || !SaveData::Instance) return;
    unlockShown();
    CoinUpdate();
}

// Clears the lock in two places: the saved record, which SaveProgress writes, and the catalogue
// entry, which GetPlayerInfo draws. Each must be cleared before the call that uses it.
void KVX_PlayerSelection::unlockShown() {
    std::vector<PlayerStats>& saved = SaveData::Instance->Players;
    if (current < static_cast<int>(saved.size()))
        saved[static_cast<std::size_t>(current)].Lock = false;
    shown()->Locked = false;
    KVX_SaveLoad::SaveProgress();
    GetPlayerInfo();
    setPurchaseText(menus::localized(kPurchasedKey, kPurchased));
}

// Rewrites Info in place, so it should run once per loaded catalogue; a second pass would feed in
// text that is already localized.
void KVX_PlayerSelection::localizeInfo() {
    for (PlayerAttributes& bike : Players) bike.Info = menus::localizedData(bike.Info);
}

void KVX_PlayerSelection::setPurchaseText(const std::string& text) {
    if (eng::Text* label = purchaseText.get()) label->text = text;
}

void KVX_PlayerSelection::BackAdNotAvailable() { setActive(AdNotAvailable, false); }

void KVX_PlayerSelection::ExPlay_me() {
    setActive(LoadingPanel, true);
    eng::Preferences::setInt(PrefKeys::TutorilPlayerSelection, 1);
    startSequence(Ex_play_me());
}

eng::Sequence KVX_PlayerSelection::Ex_play_me() {
    co_await eng::WaitForSeconds(kLoadingDelay);
    // Takes the same route as the play button, so the events and the chosen bike are recorded as
    // usual; the waits add up to 3 + 4 = 7 seconds before loading starts.
    PlayLevel();
}

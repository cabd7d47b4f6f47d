/*
 * Drives the main menu from two sides: the engine's callbacks and the button operations registered
 * here. awake resets the showcase and starts the splash sequence, start prepares the panels, and
 * update turns the camera, refreshes the coins and counts down to the next bike. Buttons swap
 * panels, open pages or load the next scene, at once or after a wait. SplashControl runs alongside
 * update and ends by showing the timed-reward panel that start had hidden.
 */
#include "game/menus/kvx_main_menu.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ad_manager_link.h"
#include "game/menus/menu_helpers.h"
#include "game/menus/web_pages.h"
#include "game/state/game_keys.h"
#include "game/state/game_manager.h"
#include "game/state/kvx_save_load.h"
#include "game/state/log_events.h"
#include "game/state/save_data.h"

TJ_REGISTER_COMPONENT(KVX_MainMenu);
TJ_REGISTER_OPERATION(KVX_MainMenu, CoinUpdate);
TJ_REGISTER_OPERATION(KVX_MainMenu, Changebike);
TJ_REGISTER_OPERATION(KVX_MainMenu, PlayBtn);
TJ_REGISTER_OPERATION(KVX_MainMenu, ExPlay_me);
TJ_REGISTER_OPERATION(KVX_MainMenu, ShowRateUsFunction);
TJ_REGISTER_OPERATION(KVX_MainMenu, CloseRateUs);
TJ_REGISTER_OPERATION(KVX_MainMenu, RateUs);
TJ_REGISTER_OPERATION(KVX_MainMenu, MoreFunBtn);
TJ_REGISTER_OPERATION(KVX_MainMenu, PrivacyBtn);
TJ_REGISTER_OPERATION(KVX_MainMenu, ExitBtn);
TJ_REGISTER_OPERATION(KVX_MainMenu, ExitYes);
TJ_REGISTER_OPERATION(KVX_MainMenu, ExitNo);
TJ_REGISTER_OPERATION(KVX_MainMenu, StoreBtn);
TJ_REGISTER_OPERATION(KVX_MainMenu, StoreBack);
TJ_REGISTER_OPERATION(KVX_MainMenu, ResetSaveData);
TJ_REGISTER_OPERATION(KVX_MainMenu, showRewardedVideo);
TJ_REGISTER_OPERATION(KVX_MainMenu, BackAdNotAvailable);

eng::Ref<KVX_MainMenu> KVX_MainMenu::instance;

namespace {

constexpr float kFirstShowcaseFrames = 250;
constexpr float kShowcaseFrames = 500;
constexpr int kShowcaseModels = 5;
constexpr float kCameraDegreesPerSecond = 10;
constexpr float kFadeStep = 0.01f;
constexpr float kFadeWait = 0.01f;
constexpr float kPlayDelay = 3;

}  // namespace

using menus::setActive;

void KVX_MainMenu::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, NextScene);
    TJ_FIELD(v, ExitPanel);
    TJ_FIELD(v, MainMenu);
    TJ_FIELD(v, StorePanel);
    TJ_FIELD(v, RateUsPanel);
    TJ_FIELD(v, AdNotAvailable);
    TJ_FIELD(v, audioData);
    TJ_FIELD(v, ExitAudios);
    TJ_FIELD(v, Bikes);
    TJ_FIELD(v, coinText);
    TJ_FIELD(v, splashPanel);
    TJ_FIELD(v, LoadingPanel);
    TJ_FIELD(v, splashTime);
    TJ_FIELD(v, rotateCamera);
    TJ_FIELD(v, cam);
    TJ_FIELD(v, timeReward);
    TJ_FIELD(v, timer);
    TJ_FIELD(v, tempint);
}

void KVX_MainMenu::awake() {
    timer = kFirstShowcaseFrames;
    tempint = 0;
    instance = this;
    startSequence(SplashControl());
}

void KVX_MainMenu::start() {
    AdManagerLink::current().ShowBannerTop();
    eng::Time::setTimeScale(1);
    eng::AudioSystem::current().setPaused(false);
    if (eng::GameObject* voice = eng::GameObject::find(SceneObjectNames::VoiceOverSfx))
        audioData = voice->getComponent<eng::AudioSource>();
    GameManager::Instance().StartRun();
    InitializeUI();
    CoinUpdate();
    setActive(timeReward, false);
    // Shows model 0 at once and leaves tempint at 1 for the first timed change.
    Changebike();
    sendAnalyticsEvent(AnalyticsEvents::MainMenu);
}

void KVX_MainMenu::update() {
    // Scaled by the frame's duration, so the speed does not depend on the frame rate: 10 degrees a
    // second make a full turn in 36 seconds.
    if (rotateCamera && cam)
        cam->transform().rotate({0, kCameraDegreesPerSecond * eng::Time::deltaTime(), 0});
    CoinUpdate();
    // Counts frames, not seconds: each update takes off the time scale, 1 in normal play, so 500
    // lasts 500 updates and the next one changes the bike. At time scale 0 the showcase stands
    // still. The 0.5 threshold absorbs rounding left by fractional scales.
    if (timer >= 0.5f) {
        timer -= eng::Time::timeScale();
    } else {
        Changebike();
        timer = kShowcaseFrames;
    }
}

eng::Sequence KVX_MainMenu::SplashControl() {
    setActive(splashPanel, true);
    co_await eng::WaitForSeconds(splashTime);
    // The image is looked up again after each wait, so no pointer to it is held while the sequence
    // is suspended and the panel may go away. Without a panel or image the fade is skipped and the
    // reward panel shows straight after splashTime.
    while (splashPanel) {
        eng::Image* splash = splashPanel->getComponent<eng::Image>();
        // Single-precision hundredths leave a crumb above 0 after the hundredth step; a crumb
        // of less than half a step counts as gone, so an opaque splash fades in 100 steps.
        if (!splash || splash->color.a <= kFadeStep / 2) break;
        splash->color.a = std::max(0.0f, splash->color.a - kFadeStep);
        // A hundred of these waits make the fade of an opaque splash last about a second or more.
        co_await eng::WaitForSeconds(kFadeWait);
    }
    setActive(splashPanel, false);
    setActive(timeReward, true);
}

void KVX_MainMenu::InitializeUI() {
    setActive(ExitPanel, false);
    setActive(StorePanel, false);
}

void KVX_MainMenu::CoinUpdate() { menus::showCoins(coinText); }

void KVX_MainMenu::Changebike() {
    for (const eng::Ref<eng::GameObject>& bike : Bikes) setActive(bike, false);
    // With fewer than five bikes, a turn without a model leaves the showcase empty; the range test
    // keeps the access inside the list.
    if (tempint >= 0 && tempint < static_cast<int>(Bikes.size()))
        setActive(Bikes[static_cast<std::size_t>(tempint)], true);
    // Cycles through 0 to 4: 3 + 1 = 4 is kept, 4 + 1 = 5 returns to 0.
    tempint = tempint + 1 > kShowcaseModels - 1 ? 0 : tempint + 1;
}

void KVX_MainMenu::PlayBtn() {
    AdManagerLink::current().ShowInterstitial();
    logPlayed();
    eng::SceneManager::loadScene(sceneName(NextScene));
}

// Plays like PlayBtn but with a wait and without the interstitial; the preference is set at once,
// before the wait can be cut short.
void KVX_MainMenu::ExPlay_me() {
    setActive(LoadingPanel, true);
    eng::Preferences::setInt(PrefKeys::TutorilMainMenu, 1);
    startSequence(Ex_play_me());
}

eng::Sequence KVX_MainMenu::Ex_play_me() {
    co_await eng::WaitForSeconds(kPlayDelay);
    logPlayed();
    eng::SceneManager::loadScene(sceneName(NextScene));
}

void KVX_MainMenu::logPlayed() {
    LogEvents::Instance().Event(NamedEvents::MainMenuCompleted, NamedEvents::MainMenuCompleted,
                                NamedEvents::Completed);
}

void KVX_MainMenu::ShowRateUsFunction() { setActive(RateUsPanel, true); }

void KVX_MainMenu::CloseRateUs() { setActive(RateUsPanel, false); }

void KVX_MainMenu::RateUs() {
    eng::Device::openURL(WebPages::GameStorePage);
    setActive(RateUsPanel, false);
    // Set here and not in CloseRateUs, so just closing the panel leaves the preference unchanged.
    eng::Preferences::setInt(PrefKeys::RateUsShown, 1);
}

void KVX_MainMenu::MoreFunBtn() { eng::Device::openURL(WebPages::DeveloperStorePage); }

void KVX_MainMenu::PrivacyBtn() { eng::Device::openURL(WebPages::PrivacyPolicy); }

void KVX_MainMenu::ExitBtn() {
    setActive(ExitPanel, true);
    setActive(MainMenu, false);
    // The stored language number is the index into ExitAudios; without the preference it is 0.
    const int language = eng::Preferences::getInt(PrefKeys::AudioSoundLanguage, 0);
    // A language without its line (or a bad preference) stays silent.
    if (audioData && language >= 0 && language < static_cast<int>(ExitAudios.size()))
        audioData->playOneShot(ExitAudios[static_cast<std::size_t>(language)]);
}

void KVX_MainMenu::ExitYes() { eng::Device::quit(); }

void KVX_MainMenu::ExitNo() {
    setActive(ExitPanel, false);
    setActive(MainMenu, true);
}

void KVX_MainMenu::StoreBtn() {
    setActive(StorePanel, true);
    setActive(MainMenu, false);
}

void KVX_MainMenu::StoreBack() {
    setActive(StorePanel, false);
    setActive(MainMenu, true);
}

// The order matters: the old progress is deleted before LoadProgress runs, so it cannot come back,
// and a new default record is already in Instance at that point. update refreshes the coin text on
// the next frame.
void KVX_MainMenu::ResetSaveData() {
    SaveData::Instance.reset();
    KVX_SaveLoad::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    KVX_SaveLoad::LoadProgress();
}

void KVX_MainMenu::BackAdNotAvailable() { setActive(AdNotAvailable, false); }

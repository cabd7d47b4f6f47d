/*
 * Runs the consent screen. awake checks the connection once: online it hides the panel and
 * schedules the main menu, offline it shows the panel and waits for a button. Yes and no both
 * write their answer to two preference keys; yes then loads the next scene, while no quits the
 * game.
 */
#include "game/ads/gdpr.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/ui/image.h"
#include "game/ads/ad_settings.h"
#include "game/state/game_keys.h"
#include "game/state/scenes.h"

TJ_REGISTER_COMPONENT(GDPR);
TJ_REGISTER_OPERATION(GDPR, onYesClick);
TJ_REGISTER_OPERATION(GDPR, onNoClick);
TJ_REGISTER_OPERATION(GDPR, onPLClick);

eng::Ref<GDPR> GDPR::instance;

void GDPR::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, mainPanel); }

void GDPR::awake() {
    instance = this;
    checkNetwork();
}

void GDPR::onDestroy() {
    // A newer panel takes over the instance in awake, so an older one must not clear it.
    if (instance == this) instance.reset();
}

void GDPR::checkNetwork() {
    if (eng::Device::isOnline()) {
        // The timer runs on this component and does not depend on mainPanel being set.
        invoke("Loadform", 3, [this] { Loadform(); });
        if (mainPanel) mainPanel->gameObject().setActive(false);
    } else if (mainPanel) {
        mainPanel->gameObject().setActive(true);
    }
}

void GDPR::Loadform() { eng::SceneManager::loadScene(sceneName(Scenes::MainMenu)); }

void GDPR::onYesClick() {
    eng::Preferences::setInt(PrefKeys::ResultGdpr, 1);
    eng::Preferences::setInt(PrefKeys::ResultGdprSdk, 1);
    eng::SceneManager::loadScene(1);
}

void GDPR::onNoClick() {
    eng::Preferences::setInt(PrefKeys::ResultGdpr, 0);
    eng::Preferences::setInt(PrefKeys::ResultGdprSdk, 0);
    eng::Device::quit();
}

void GDPR::onPLClick() {
    const AdSettings* settings = AdSettings::current();
    // The settings are null when the ads are off, and the address is optional even in a valid
    // file.
    if (!settings || settings->sdkPrivacyPolicyUrl.empty()) {
        eng::Log::warning("GDPR: no privacy-policy address of the ads in the ad settings");
        return;
    }
    eng::Device::openURL(settings->sdkPrivacyPolicyUrl);
}

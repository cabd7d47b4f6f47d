/*
 * Waits across scene loads for the first frame with a connection, then records it under
 * OnceInternet and deactivates its own object. A stored 1 is honoured both in awake and in every
 * update, so the object also goes off when the flag was set earlier or elsewhere.
 */
#include "game/ads/gdpr_with_internet.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(GdprWithInternet);

void GdprWithInternet::awake() {
    if (eng::Preferences::getInt(PrefKeys::OnceInternet, 0) == 1) {
        gameObject().setActive(false);
    } else if (gameObject().transform().parent() == nullptr) {
        eng::GameObject::keepAcrossLoads(gameObject());
    }
}

void GdprWithInternet::update() {
    // The stored flag is tested first, so the device is not asked for its connection once the flag
    // is 1.
    if (eng::Preferences::getInt(PrefKeys::OnceInternet, 0) == 0 && online()) {
        eng::Preferences::setInt(PrefKeys::OnceInternet, 1);
        gameObject().setActive(false);
    } else if (eng::Preferences::getInt(PrefKeys::OnceInternet, 0) == 1) {
        gameObject().setActive(false);
    }
}

bool GdprWithInternet::online() {
    bool now = eng::Device::isOnline();
    if (!now && wasOnline_) eng::Log::info("Error. Check internet connection!");
    wasOnline_ = now;
    return now;
}

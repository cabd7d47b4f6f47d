/*
 * Ties two ad formats to the component's enabled state through AdManager::instance; without an
 * instance both callbacks return early and nothing is swapped.
 */
#include "game/ads/mrec_control.h"

#include "engine/core/component_registry.h"
#include "game/ads/ad_manager.h"

TJ_REGISTER_COMPONENT(MrecControl);

void MrecControl::onEnable() {
    if (!AdManager::instance) return;
    AdManager::instance->ShowMrecView();
    AdManager::instance->HideBanner();
}

void MrecControl::onDisable() {
    if (!AdManager::instance) return;
    AdManager::instance->HideMrecView();
    AdManager::instance->ShowBannerTop();
}

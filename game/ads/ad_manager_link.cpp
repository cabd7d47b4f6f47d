/*
 * Picks who answers an ad call: the live instance, else a manager found in the scene, else one
 * shared null manager, chosen afresh each time.
 */
#include "game/ads/ad_manager_link.h"

#include "engine/core/game_object.h"
#include "game/ads/ad_manager.h"
#include "game/ads/null_ad_manager.h"

AdManagerLink& AdManagerLink::current() {
    if (AdManager::instance) return *AdManager::instance;
    if (AdManagerLink* manager = eng::GameObject::findObjectOfType<AdManagerLink>())
        return *manager;
    static NullAdManager none;
    return none;
}

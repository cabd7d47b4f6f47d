/*
 * Holds back the next scene until a consent choice is made. At start the first child becomes the
 * dialog, which is shown while IsFirsttime is still 0; otherwise the scene loads at once. Both
 * answers hide the dialog and load SplashScreen, but only Yes stores the 1 that later starts look
 * for.
 */
#include "game/ads/kvx_consent_script.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "game/state/game_keys.h"

TJ_REGISTER_COMPONENT(KVX_ConsentScript);
TJ_REGISTER_OPERATION(KVX_ConsentScript, Yes);
TJ_REGISTER_OPERATION(KVX_ConsentScript, No);
TJ_REGISTER_OPERATION(KVX_ConsentScript, openPrivacyPolicy);
TJ_REGISTER_OPERATION(KVX_ConsentScript, openTermPolicy);

void KVX_ConsentScript::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, PrivacyPolicyLink);
    TJ_FIELD(v, TermConditionsLink);
    TJ_FIELD(v, SplashScreen);
}

void KVX_ConsentScript::start() {
    const auto& children = transform().children();
    // An empty list has no front element, so a missing child gives a null dialog, which the later
    // checks skip.
    dialog = children.empty() ? nullptr : &children.front()->gameObject();
    if (eng::Preferences::getInt(PrefKeys::IsFirsttime, 0) != 0) {
        // No doubles as the skip path: it moves on without writing the preference.
        No();
    } else if (dialog) {
        dialog->setActive(true);
    }
}

void KVX_ConsentScript::Yes() {
    eng::Preferences::setInt(PrefKeys::IsFirsttime, 1);
    if (dialog) dialog->setActive(false);
    eng::SceneManager::loadScene(SplashScreen);
}

void KVX_ConsentScript::No() {
    if (dialog) dialog->setActive(false);
    eng::SceneManager::loadScene(SplashScreen);
}

void KVX_ConsentScript::openPrivacyPolicy() { eng::Device::openURL(PrivacyPolicyLink); }

void KVX_ConsentScript::openTermPolicy() { eng::Device::openURL(TermConditionsLink); }

/*
 * Carries the language code between the preferences and the localization kit in both directions.
 * awake restores the stored code before it subscribes, so this component's handler is not yet
 * attached when the restore changes the language. After that, each change notification ends in
 * SaveLanguage until onDestroy removes the subscription.
 */
#include "game/menus/localization_prefs.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/kits/localization.h"
#include "engine/kits/system_language.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"

TJ_REGISTER_COMPONENT(LocalizationPrefs);

void LocalizationPrefs::reflect(eng::FieldVisitor& v) { TJ_FIELD(v, m_PrefKey); }

void LocalizationPrefs::awake() {
    eng::GameObject::keepAcrossLoads(gameObject());
    LoadLanguage();
    subscription_ = eng::Localization::subscribe(
        [this](int language) { Localization_OnLocaleChanged(language); });
}

void LocalizationPrefs::onDestroy() {
    // The subscribed handler captures this, so it must be removed before the component is gone.
    eng::Localization::unsubscribe(subscription_);
    subscription_ = -1;
}

int LocalizationPrefs::GetSavedLanguage() const {
    if (!eng::Preferences::hasKey(m_PrefKey)) return eng::SystemLanguages::kNone;
    const int stored = eng::Preferences::getInt(m_PrefKey, -1);
    // A stored -5 comes out the same as a missing key, so LoadLanguage needs a single test.
    return stored >= 0 ? stored : eng::SystemLanguages::kNone;
}

void LocalizationPrefs::LoadLanguage() {
    const int saved = GetSavedLanguage();
    if (saved == eng::SystemLanguages::kNone) return;
    // An unknown code is refused with a warning, and the start-up language stays.
    eng::Localization::setCurrentLanguage(saved);
}

void LocalizationPrefs::SaveLanguage() {
    eng::Preferences::setInt(m_PrefKey, eng::Localization::currentLanguage());
    eng::Preferences::save();
}

void LocalizationPrefs::Localization_OnLocaleChanged(int /*language*/) { SaveLanguage(); }

#pragma once
#include <string>

#include "engine/core/component.h"

/// Keeps the text language between runs: restores the stored one when it is created and stores
/// the current one after every language change. Its object survives scene changes.
class LocalizationPrefs : public eng::Component {
  public:
    /// The preference key of the stored language code.
    std::string m_PrefKey = "GameLanguage";

    /// Makes the stored language current; with none stored, the start-up language stays.
    void LoadLanguage();
    /// Stores the current language and writes the preferences at once.
    void SaveLanguage();
    /// The stored language code, or 43 (no language) when there is none or it is negative.
    int GetSavedLanguage() const;
    /// The language-changed handler; the new language is read afresh in SaveLanguage.
    void Localization_OnLocaleChanged(int language);

    void awake() override;
    void onDestroy() override;
    void reflect(eng::FieldVisitor& v) override;

  private:
    int subscription_ = -1;
};

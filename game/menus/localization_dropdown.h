#pragma once
#include <string>

#include "engine/core/component.h"

/// The text-language dropdown: fills the Dropdown on its object with the available languages,
/// each under its own name, and makes the one picked current.
class LocalizationDropdown : public eng::Component {
  public:
    /// The localized text that names each language in that language.
    std::string m_Languages = "language.name";

    void start() override;
    void reflect(eng::FieldVisitor& v) override;
};

#pragma once
#include <string>

#include "engine/core/component.h"

namespace eng {

/// Keeps the Text on its object in the current language: writes the text of `key` into it when
/// it wakes and after every language change. Where no language has the key, the text the scene
/// gave the label stays.
class LocalizedText : public Component {
  public:
    std::string key;

    /// Writes the key's text into the Text now.
    void refresh();

    void awake() override;
    void onDestroy() override;
    void reflect(FieldVisitor& v) override;

  private:
    std::string authored_;
    int subscription_ = -1;
};

}  // namespace eng

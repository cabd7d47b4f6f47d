#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class FieldVisitor;
class Image;
}  // namespace eng

/// The advertising-consent panel: online it stays hidden and the main menu follows 3 seconds
/// later; offline it shows its yes, no and privacy-policy buttons.
class GDPR : public eng::Component {
  public:
    static eng::Ref<GDPR> instance;

    eng::Ref<eng::Image> mainPanel;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void onDestroy() override;

    void onYesClick();
    void onNoClick();
    void onPLClick();
    void Loadform();

  private:
    void checkNetwork();
};

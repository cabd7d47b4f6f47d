#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng

/// The first-launch dialog that points to the privacy policy and the terms and conditions.
/// Once accepted it is skipped and the game goes straight on to the splash scene; declined, it
/// comes back at the next launch.
class KVX_ConsentScript : public eng::Component {
  public:
    std::string PrivacyPolicyLink;
    std::string TermConditionsLink;
    /// The scene loaded after the dialog.
    std::string SplashScreen = "SplashScreen";
    /// The dialog: the object of the first child, taken at start.
    eng::Ref<eng::GameObject> dialog;

    void reflect(eng::FieldVisitor& v) override;
    void start() override;

    void Yes();
    void No();
    void openPrivacyPolicy();
    void openTermPolicy();
};

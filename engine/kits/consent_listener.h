#pragma once
#include <optional>
#include <string>

namespace eng {

/// A consent form the consent module has loaded; shown at most once.
struct ConsentForm {
    int id = 0;
};

/// Consent status codes of the consent module.
enum class ConsentStatus { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };

/// What the app asks the consent module to check.
struct ConsentInfoParameters {
    std::string appKey;
    bool underAgeOfConsent = false;
    std::string sdkName;
    std::string sdkVersion;
};

/// The consent module's five events, delivered like the ad events.
class ConsentListener {
  public:
    virtual ~ConsentListener() = default;
    virtual void onConsentFormDismissed(const std::optional<std::string>& /*error*/) {}
    virtual void onConsentFormLoadFailed(const std::string& /*cause*/) {}
    virtual void onConsentFormLoadSucceeded(const ConsentForm&) {}
    virtual void onConsentInfoUpdateFailed(const std::string& /*cause*/) {}
    virtual void onConsentInfoUpdateSucceeded() {}
};

}  // namespace eng

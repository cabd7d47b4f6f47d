/*
 * Runs the consent flow: an information update, then a loaded form, then the player's answer. The
 * manager's own state changes at once, while the matching event waits in the SDK's queue through
 * post(), so status() can be ahead of what listeners have heard. Showing a form sets a flag on
 * HouseAdSdk, and answerForm() clears it and stores the answer.
 */
#include "engine/kits/consent_manager.h"

#include <algorithm>
#include <string>

#include "engine/kits/house_ad_sdk.h"
#include "engine/platform/device.h"
#include "engine/platform/preferences.h"

namespace eng {

namespace {

// Where the player's answer to the consent form is kept: 3 obtained, 2 declined (no consent
// needed for what house ads do).
constexpr const char* kAnswerKey = "house_ads_consent";

// Returns a reference to the pointer itself, so that reset() can put a new manager in its place.
ConsentManager*& current() {
    static ConsentManager* manager = new ConsentManager();
    return manager;
}

}  // namespace

ConsentManager& ConsentManager::instance() { return *current(); }

void ConsentManager::reset() {
    delete current();
    current() = new ConsentManager();
}

// A stored answer wins over updated_, so a player who answered in an earlier session needs no
// update first.
ConsentStatus ConsentManager::status() const {
    int answer = Preferences::getInt(kAnswerKey, 0);
    if (answer == 3) return ConsentStatus::Obtained;
    if (answer == 2) return ConsentStatus::NotRequired;
    return updated_ ? ConsentStatus::Required : ConsentStatus::Unknown;
}

template <class F>
void ConsentManager::post(F event) {
    HouseAdSdk& sdk = HouseAdSdk::instance();
    sdk.post(sdk.settings().loadSeconds, [this, event] {
        // Walks a copy because a handler may subscribe or unsubscribe during the event. The search
        // in the live list skips a listener that an earlier handler has just removed.
        std::vector<ConsentListener*> now = listeners_;
        for (ConsentListener* listener : now)
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                event(*listener);
    });
}

void ConsentManager::requestConsentInfoUpdate(const ConsentInfoParameters& parameters) {
    if (!Device::isOnline()) {
        post([](ConsentListener& l) {
            l.onConsentInfoUpdateFailed("the consent information needs a network connection");
        });
        return;
    }
    if (parameters.appKey.size() != 48) {
        post([](ConsentListener& l) { l.onConsentInfoUpdateFailed("unknown application key"); });
        return;
    }
    // Set before the event arrives, so a form can be loaded straight after the request.
    updated_ = true;
    post([](ConsentListener& l) { l.onConsentInfoUpdateSucceeded(); });
}

void ConsentManager::loadForm() {
    if (!updated_) {
        post([](ConsentListener& l) {
            l.onConsentFormLoadFailed("the consent information has not been updated");
        });
        return;
    }
    deliverLoadedForm(false);
}

void ConsentManager::loadAndShowFormIfRequired() {
    if (!updated_) {
        post([](ConsentListener& l) {
            l.onConsentFormLoadFailed("the consent information has not been updated");
        });
        return;
    }
    deliverLoadedForm(status() == ConsentStatus::Required);
}

void ConsentManager::deliverLoadedForm(bool thenShow) {
    ConsentForm form{nextFormId_++};
    loadedForms_.push_back(form.id);
    post([form](ConsentListener& l) { l.onConsentFormLoadSucceeded(form); });
    if (thenShow) showForm(form);
}

void ConsentManager::showForm(const ConsentForm& form) {
    auto loaded = std::find(loadedForms_.begin(), loadedForms_.end(), form.id);
    // Form ids start at 1, which leaves 0 to mean that no form shows.
    if (loaded == loadedForms_.end() || shownForm_ != 0) {
        post([](ConsentListener& l) {
            l.onConsentFormDismissed(std::string("the form is not loaded or another one shows"));
        });
        return;
    }
    // Forgetting the id is what limits a form to one showing.
    loadedForms_.erase(loaded);
    shownForm_ = form.id;
    HouseAdSdk::instance().setConsentFormShown(true);
}

void ConsentManager::answerForm(bool accepted) {
    // Ignores an answer without a form, such as a second press.
    if (shownForm_ == 0) return;
    shownForm_ = 0;
    Preferences::setInt(kAnswerKey, accepted ? 3 : 2);
    HouseAdSdk::instance().setConsentFormShown(false);
    // Accepting and declining both report no error; listeners learn the choice from status().
    post([](ConsentListener& l) { l.onConsentFormDismissed(std::nullopt); });
}

// Returns status() to Unknown until the next successful update.
void ConsentManager::revoke() {
    Preferences::deleteKey(kAnswerKey);
    updated_ = false;
}

void ConsentManager::subscribe(ConsentListener& listener) { listeners_.push_back(&listener); }

void ConsentManager::unsubscribe(ConsentListener& listener) { std::erase(listeners_, &listener); }

}  // namespace eng

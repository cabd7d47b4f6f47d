#pragma once
#include <vector>

#include "engine/kits/consent_listener.h"

namespace eng {

/// The house-ad SDK's consent module. Its consent information comes from the network, so
/// offline an update fails; online, consent is required until the player has answered the
/// form. The answer is kept in the preferences. Results arrive as events in a later frame.
class ConsentManager {
  public:
    static ConsentManager& instance();
    static void reset();

    ConsentStatus status() const;
    void requestConsentInfoUpdate(const ConsentInfoParameters& parameters);
    void loadForm();
    /// Loads the form and shows it if consent is required.
    void loadAndShowFormIfRequired();
    void showForm(const ConsentForm& form);
    void revoke();
    void subscribe(ConsentListener& listener);
    void unsubscribe(ConsentListener& listener);

    /// The player's answer on the shown form.
    void answerForm(bool accepted);

  private:
    template <class F>
    void post(F event);
    void deliverLoadedForm(bool thenShow);

    bool updated_ = false;
    int nextFormId_ = 1;
    int shownForm_ = 0;
    std::vector<int> loadedForms_;
    std::vector<ConsentListener*> listeners_;
};

}  // namespace eng

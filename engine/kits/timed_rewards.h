#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Button;
class Text;

/// The daily-rewards kit's timed-reward panel: a reward can be claimed once the waiting time
/// since the last claim has passed; until then the panel counts down to it. The rewards of
/// the list are paid in turn, the last one again and again. The times live in a file beside
/// the preferences, so they survive restarts; a clock set back before the last claim starts
/// the wait afresh from the new time, so that no reward is ever paid twice.
class TimedRewards : public Component {
  public:
    /// The amounts, paid in this order; the last repeats.
    std::vector<int> rewards;
    /// Seconds between two claims.
    float waitSeconds = 86400;
    /// Shows readyCaption, or waitingCaption followed by the time left as HH:MM:SS.
    Ref<Text> countdownText;
    /// Shows the next reward's amount after a plus sign.
    Ref<Text> rewardText;
    /// Usable while a reward is ready; bound to Claim in the scene.
    Ref<Button> claimButton;
    std::string waitingCaption = "NEXT REWARD IN ";
    std::string readyCaption = "REWARD READY!";
    /// When set, the captions are these keys' texts in the current language (a blank goes
    /// between the waiting text and the time); the captions above stand where no language has
    /// the key.
    std::string waitingKey;
    std::string readyKey;
    /// The file of the times, in the preferences' folder.
    std::string stateFile = "timed_rewards.json";

    /// Called with the amount when a reward is claimed (after the times are saved).
    UiEvent<int> onClaimed;

    /// Seconds since 1970 by the system clock; tests put their own clock here.
    static void setClock(std::function<std::int64_t()> clock);

    void reflect(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    /// Pays the next reward if one is ready; otherwise nothing happens.
    void Claim();
    bool ready() const;
    /// Seconds until the next reward; 0 when one is ready.
    std::int64_t secondsLeft() const;
    /// The amount the next claim pays (0 without rewards).
    int nextReward() const;

  private:
    struct Times {
        std::int64_t lastClaim = 0;
        std::int64_t nextClaim = 0;
        int claimed = 0;
    };
    std::filesystem::path statePath() const;
    void load();
    bool save() const;
    void guardAgainstClockSetBack();
    void refresh();
    std::string waitingText() const;
    std::string readyText() const;

    Times times_;
};

}  // namespace eng

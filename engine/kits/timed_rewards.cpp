/*
 * Pays out a list of rewards one at a time, with a wait between claims that is measured on the
 * wall clock and kept in a small JSON file. Waking loads the times, and each update first checks
 * for a clock that went backwards and then redraws the texts and the button. A claim moves the
 * times forward, saves them and only then tells the listeners, so a claim that could not be
 * recorded is not paid. The clock is shared by all instances and can be replaced through setClock.
 */
#include "engine/kits/timed_rewards.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/kits/localization.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/log.h"
#include "engine/platform/preferences.h"
#include "engine/serialize/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace eng {

TJ_REGISTER_COMPONENT(TimedRewards);
TJ_REGISTER_OPERATION(TimedRewards, Claim);

namespace {

/// The state file is a few numbers; anything much larger is not ours.
constexpr std::uintmax_t kStateFileLimit = 64 * 1024;

// Returns a reference to the stored function, so setClock can assign through it and readers call
// it as clock()(): the first pair of brackets fetches the function, the second asks it for the
// time.
std::function<std::int64_t()>& clock() {
    static std::function<std::int64_t()> now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    return now;
}

// Hours are not wrapped into days: 90061 seconds give 25:01:01, and a full default wait gives
// 24:00:00.
std::string hoursMinutesSeconds(std::int64_t seconds) {
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return out;
}

}  // namespace

void TimedRewards::setClock(std::function<std::int64_t()> now) { clock() = std::move(now); }

// The claim times are left out here, since they belong to the state file and not to the scene.
void TimedRewards::reflect(FieldVisitor& v) {
    TJ_FIELD(v, rewards);
    TJ_FIELD(v, waitSeconds);
    TJ_FIELD(v, countdownText);
    TJ_FIELD(v, rewardText);
    TJ_FIELD(v, claimButton);
    TJ_FIELD(v, waitingCaption);
    TJ_FIELD(v, readyCaption);
    TJ_FIELD(v, waitingKey);
    TJ_FIELD(v, readyKey);
    TJ_FIELD(v, stateFile);
}

void TimedRewards::awake() {
    load();
    refresh();
}

void TimedRewards::update() {
    guardAgainstClockSetBack();
    refresh();
}

std::filesystem::path TimedRewards::statePath() const {
    return Preferences::filePath().parent_path() / stateFile;
}

// A missing file leaves all times at zero, so on a clock past 1970 the first reward is ready at
// once. An unreadable or malformed file starts a full wait instead.
void TimedRewards::load() {
    times_ = {};
    const auto file = AtomicFile::readFile(statePath(), kStateFileLimit);
    if (file.status == AtomicFile::ReadResult::Status::Missing) return;
    const std::string problem = file.status == AtomicFile::ReadResult::Status::Unreadable
                                    ? file.reason
                                    : "it is not the timed rewards' record";
    if (file.status == AtomicFile::ReadResult::Status::Read) {
        // With exceptions switched off, broken JSON yields a discarded value; it is not an object,
        // so it falls through to the damaged-record path.
        const nlohmann::json j = nlohmann::json::parse(file.text, nullptr, false);
        // The object test has to come first, because value() throws on other JSON types. An absent
        // key yields null, which fails the integer test.
        if (j.is_object() && j.value("lastClaim", nlohmann::json()).is_number_integer() &&
            j.value("nextClaim", nlohmann::json()).is_number_integer() &&
            j.value("claimed", nlohmann::json()).is_number_integer()) {
            times_.lastClaim = j["lastClaim"].get<std::int64_t>();
            times_.nextClaim = j["nextClaim"].get<std::int64_t>();
            // A negative count would turn into a huge index when nextReward casts it to an
            // unsigned type.
            times_.claimed = std::max(0, j["claimed"].get<int>());
            return;
        }
    }
    // A damaged record must not hand out a reward that was already paid: the wait starts now.
    Log::warning("The timed rewards' file " + statePath().string() + " cannot be used (" + problem +
                 "); the next reward comes after a full wait");
    // The count of claims stays 0, so payment begins again with the first reward of the list.
    times_.lastClaim = clock()();
    times_.nextClaim = times_.lastClaim + static_cast<std::int64_t>(waitSeconds);
}

bool TimedRewards::save() const {
    const nlohmann::json j = {{"lastClaim", times_.lastClaim},
                              {"nextClaim", times_.nextClaim},
                              {"claimed", times_.claimed}};
    std::string error;
    if (AtomicFile::write(statePath(), j.dump(2) + "\n", &error)) return true;
    Log::error("The timed rewards' file " + statePath().string() + " cannot be written: " + error);
    return false;
}

// Before the first claim there is no claim time to compare with, so a count of 0 skips the check.
// With a last claim at 1000, a wait of 60 and a clock now at 400, the next claim moves from 1060
// to 460; otherwise the player would wait 660 seconds.
void TimedRewards::guardAgainstClockSetBack() {
    const std::int64_t now = clock()();
    if (times_.claimed == 0 || now >= times_.lastClaim) return;
    Log::warning("The clock is before the last timed reward; its wait starts again from now");
    times_.lastClaim = now;
    times_.nextClaim = now + static_cast<std::int64_t>(waitSeconds);
    save();
}

bool TimedRewards::ready() const { return secondsLeft() == 0; }

std::int64_t TimedRewards::secondsLeft() const {
    return std::max<std::int64_t>(0, times_.nextClaim - clock()());
}

int TimedRewards::nextReward() const {
    if (rewards.empty()) return 0;
    const std::size_t last = rewards.size() - 1;
    // For rewards 10, 20, 50 a count of 0 pays 10, a count of 2 pays 50, and so does every higher
    // count.
    return rewards[std::min(static_cast<std::size_t>(times_.claimed), last)];
}

void TimedRewards::Claim() {
    guardAgainstClockSetBack();
    if (!ready() || rewards.empty()) return;
    const int amount = nextReward();
    // Kept so that a failed save can put back all three values together.
    const Times before = times_;
    times_.lastClaim = clock()();
    times_.nextClaim = times_.lastClaim + static_cast<std::int64_t>(waitSeconds);
    times_.claimed = before.claimed + 1;
    // Unsaved, the claim would come back after a restart: it is not paid.
    if (!save()) {
        times_ = before;
        return;
    }
    // Listeners run when the new times are already in place, so what they read from this component
    // describes the following reward.
    onClaimed.invoke(amount);
    refresh();
}

void TimedRewards::refresh() {
    // Read once, so that the caption and the button cannot disagree when a second passes in
    // between.
    const std::int64_t left = secondsLeft();
    if (Text* label = countdownText.get())
        label->text = left == 0 ? readyText() : waitingText() + hoursMinutesSeconds(left);
    if (Text* label = rewardText.get()) label->text = "+" + std::to_string(nextReward());
    if (Button* claim = claimButton.get()) claim->interactable = left == 0 && !rewards.empty();
}

std::string TimedRewards::waitingText() const {
    if (waitingKey.empty()) return waitingCaption;
    // The language files drop blanks at the end of a text.
    const std::optional<std::string> text = Localization::find(waitingKey);
    // The added blank separates the text from the time; the fallback caption is used as it stands
    // and has to bring its own.
    return text ? *text + " " : waitingCaption;
}

std::string TimedRewards::readyText() const {
    if (readyKey.empty()) return readyCaption;
    return Localization::find(readyKey).value_or(readyCaption);
}

}  // namespace eng

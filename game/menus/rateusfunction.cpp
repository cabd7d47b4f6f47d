/*
 * Answers a star press by starting a timed sequence over the stars and switching two buttons by
 * the star's number. The buttons do not wait for the sequence to finish.
 */
#include "game/menus/rateusfunction.h"

#include "engine/anim/animator.h"
#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/serialize/fields.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

TJ_REGISTER_COMPONENT(Rateusfunction);
TJ_REGISTER_OPERATION(Rateusfunction, StarClicked);

namespace {

constexpr float kStarDelay = 0.5f;
constexpr int kRateUsFrom = 4;

void setShown(const eng::Ref<eng::Button>& button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

}  // namespace

void Rateusfunction::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, Stars);
    TJ_FIELD(v, Thanks);
    TJ_FIELD(v, RateUs);
}

void Rateusfunction::StarClicked(int i) {
    startSequence(FillStars(i));
    // The two conditions are opposites, so one button shows while the other hides: star 3 gives
    // Thanks, star 4 gives RateUs.
    setShown(Thanks, i < kRateUsFrom);
    setShown(RateUs, i >= kRateUsFrom);
}

eng::Sequence Rateusfunction::FillStars(int i) {
    // The size bound covers a number beyond the list: 5 with three stars set lights three.
    for (int j = 0; j < i && j < static_cast<int>(Stars.size()); ++j) {
        const eng::Ref<eng::Image> star = Stars[static_cast<std::size_t>(j)];
        if (star)
            if (auto* animator = star->gameObject().getComponent<eng::Animator>())
                animator->setEnabled(true);
        // The wait follows each star, so a press on 3 lights them about 0, 0.5 and 1 second into
        // the sequence. An empty entry still takes its half second.
        co_await eng::WaitForSeconds(kStarDelay);
    }
}

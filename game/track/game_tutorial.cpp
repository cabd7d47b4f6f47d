/*
 * Leads the player through the control instructions, with count as the index into every per-step
 * list. onEnable sets it to 0 and opens the first step, NextInstruction raises it and opens the
 * next, and OkInstructions closes the open step and returns the time scale to 1. OkInstructions
 * leaves the step's text object active; the following NextInstruction switches it off.
 */
#include "game/track/game_tutorial.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/operation_registry.h"
#include "engine/core/transform.h"
#include "engine/platform/log.h"
#include "engine/serialize/fields.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "game/track/intro_hand_over.h"

TJ_REGISTER_COMPONENT(GameTutorial);
TJ_REGISTER_OPERATION(GameTutorial, NextInstruction);
TJ_REGISTER_OPERATION(GameTutorial, OkInstructions);
TJ_REGISTER_OPERATION(GameTutorial, PointingArrowFunction);

// Static, so the value is shared by all instances and outlives the scene; onEnable has to reset it
// before any list is indexed.
int GameTutorial::count = 0;

void GameTutorial::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, InstrumentPanels);
    TJ_FIELD(v, InstrumentStringsTranslated);
    TJ_FIELD(v, ButtonsToAppear);
    TJ_FIELD(v, count);
    TJ_FIELD(v, PointingArrow);
    TJ_FIELD(v, ArrowPosition);
    TJ_FIELD(v, ArrowAngle);
}

void GameTutorial::onEnable() {
    count = 0;
    intro::setActive(InstrumentPanels, true);
    intro::setActive(PointingArrow, true);
    setStepObject(InstrumentStringsTranslated, "InstrumentStringsTranslated", count, true);
    setOwnImage(true);
    eng::Time::setTimeScale(kSlowMotion);
    PointingArrowFunction();
    setStepObject(ButtonsToAppear, "ButtonsToAppear", count, true);
}

void GameTutorial::NextInstruction() {
    // Raised first, so count - 1 below is the step shown before: on the first call count becomes
    // 1, text 0 goes off and text 1 comes on.
    count += 1;
    intro::setActive(InstrumentPanels, true);
    if (count == kSelfClosingStep) {
        setStepObject(InstrumentStringsTranslated, "InstrumentStringsTranslated", count - 1, false);
        setStepObject(InstrumentStringsTranslated, "InstrumentStringsTranslated", count, true);
        setOwnImage(true);
        eng::Time::setTimeScale(kSlowMotion);
        // 0.25 s of slow motion: about 5 real seconds.
        invoke("OkInstructions", 0.25f, [this] { OkInstructions(); });
        return;
    }
    intro::setActive(PointingArrow, true);
    setStepObject(InstrumentStringsTranslated, "InstrumentStringsTranslated", count - 1, false);
    setStepObject(InstrumentStringsTranslated, "InstrumentStringsTranslated", count, true);
    setOwnImage(true);
    eng::Time::setTimeScale(kSlowMotion);
    PointingArrowFunction();
    setStepObject(ButtonsToAppear, "ButtonsToAppear", count, true);
}

void GameTutorial::OkInstructions() {
    intro::setActive(InstrumentPanels, false);
    intro::setActive(PointingArrow, false);
    setOwnImage(false);
    eng::Time::setTimeScale(1);
    // This uses the current count, so it must run before NextInstruction raises it, or the old
    // step's control would stay visible.
    setStepObject(ButtonsToAppear, "ButtonsToAppear", count, false);
}

void GameTutorial::PointingArrowFunction() {
    if (!PointingArrow) return;
    const auto step = static_cast<std::size_t>(count);
    // Both lists are indexed by step number, so step 3 needs at least four entries in each,
    // although step 2 opens without placing the arrow. When an entry is missing, the arrow keeps
    // its previous pose.
    if (count < 0 || step >= ArrowPosition.size() || step >= ArrowAngle.size()) {
        eng::Log::error("GameTutorial: assign ArrowPosition and ArrowAngle for step " +
                        std::to_string(count) + " in the inspector !");
        return;
    }
    PointingArrow->transform().setLocalPosition(ArrowPosition[step]);
    PointingArrow->transform().setLocalRotation(ArrowAngle[step]);
}

void GameTutorial::setOwnImage(bool shown) {
    if (auto* image = getComponent<eng::Image>()) image->setEnabled(shown);
}

void GameTutorial::setStepObject(const std::vector<eng::Ref<eng::GameObject>>& list,
                                 const char* field, int step, bool active) {
    // A short list or an empty reference is logged and passed over, so the rest of the step still
    // opens or closes.
    if (step >= 0 && step < static_cast<int>(list.size()) && list[step]) {
        list[step]->setActive(active);
        return;
    }
    eng::Log::error("GameTutorial: assign " + std::string(field) + " for step " +
                    std::to_string(step) + " in the inspector !");
}

#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace eng {
class FieldVisitor;
class GameObject;
}  // namespace eng

/// The first ride of level 1 teaches the controls: each step opens an instruction panel in deep
/// slow motion with an arrow at the control it teaches, and closes when the player confirms.
/// Switching the component on opens step 0; each instruction cube on the track opens the next.
/// Step 2 has no arrow and no control and closes by itself. The object also carries an image
/// shown while a step is open.
class GameTutorial : public eng::Component {
  public:
    /// The instruction panel group, shown while a step is open.
    eng::Ref<eng::GameObject> InstrumentPanels;
    /// One localized instruction object per step.
    std::vector<eng::Ref<eng::GameObject>> InstrumentStringsTranslated;
    /// One control (or its highlight) per step, shown with that step.
    std::vector<eng::Ref<eng::GameObject>> ButtonsToAppear;
    /// The current step, from 0.
    static int count;
    eng::Ref<eng::GameObject> PointingArrow;
    /// The arrow's local pose for each step.
    std::vector<eng::Vector3> ArrowPosition;
    std::vector<eng::Quaternion> ArrowAngle;

    /// The time scale while a step is open.
    static constexpr float kSlowMotion = 0.05f;
    /// The step without arrow or control that closes itself.
    static constexpr int kSelfClosingStep = 2;

    void reflect(eng::FieldVisitor& v) override;
    /// Opens step 0.
    void onEnable() override;

    /// Opens the next step.
    void NextInstruction();
    /// Closes the open step.
    void OkInstructions();
    /// Places the arrow for the current step.
    void PointingArrowFunction();

  private:
    void setOwnImage(bool shown);
    /// Switches one step's entry of a list on or off, reporting a missing entry.
    void setStepObject(const std::vector<eng::Ref<eng::GameObject>>& list, const char* field,
                       int step, bool active);
};

#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace eng {
class Collider;
class FieldVisitor;
class GameObject;
}  // namespace eng

/// A track piece that starts displaced from its home position and slides home once told to
/// move, closing a fixed share of the remaining gap every physics step. It can also flash a
/// short instruction on the shared "Instruction" label for 2 seconds.
class TrackMovement : public eng::Component {
  public:
    /// Where the piece starts, relative to home; the first true one in this order counts.
    bool FromLeft = false;
    bool FromRight = false;
    bool FromBottom = false;
    bool FromTop = false;
    /// Approach with speedStart instead of speed.
    bool IsStart = false;
    /// While true the piece closes in on home every physics step; never cleared.
    bool MoveNow = false;
    /// Shows the instruction at the next physics step.
    bool ShowInstruction = false;
    /// The home local position, taken at creation.
    eng::Vector3 temptransform;
    /// Approach divisor: each step covers time scale / speed of the gap.
    int speed = 0;
    /// Start offset from home, in local units.
    int Distance = 0;
    /// Approach divisor while IsStart.
    float speedStart = 0;
    /// The shared instruction label, found by name at creation.
    eng::Ref<eng::GameObject> Instruction;
    /// The instruction this piece shows.
    std::string InstructionText;

    void reflect(eng::FieldVisitor& v) override;
    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(eng::Collider& other) override;

    /// Shows the instruction on the label and hides it 2 seconds later.
    void Instru();
    /// Hides the instruction label.
    void Hide();

  private:
    void displace();
    /// The share of the gap one physics step covers.
    float approachShare();

    bool speedReported_ = false;
};

#pragma once
#include "engine/core/component.h"

/// A track piece that slides into its home position once told to move and can flash a short
/// instruction. The bike's track reactions drive it through its two flags; the slide itself
/// comes with the level intros.
class TrackMovement : public eng::Component {
  public:
    /// Set once the piece should slide home.
    bool MoveNow = false;
    /// Set once the piece should show its instruction.
    bool ShowInstruction = false;

    void reflect(eng::FieldVisitor& v) override;
};

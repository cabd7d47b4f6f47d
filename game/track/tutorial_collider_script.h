#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

class GameTutorial;

/// Sits on the bike and opens the tutorial's next step at each instruction cube it rides
/// through (tag "InstructionCube"); a cube counts once, since it goes away.
class TutorialColliderScript : public eng::Component {
  public:
    /// The scene's tutorial.
    eng::Ref<GameTutorial> GT;

    void reflect(eng::FieldVisitor& v) override;
    void onTriggerEnter(eng::Collider& other) override;
};

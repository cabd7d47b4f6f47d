#pragma once
#include "engine/core/component.h"

namespace eng {

class GameObject;

/// Fades and switches off a whole branch of the user interface. Its values combine with every
/// enabled group above it: the alphas multiply, interactable and blocksRaycasts hold only when
/// they hold for every group. A branch that does not block raycasts is invisible to presses:
/// they reach whatever lies below it.
class CanvasGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    /// Product of the alphas of the enabled groups on the object and its parents.
    static float effectiveAlpha(const GameObject& object);
    /// Whether every enabled group on the object and its parents is interactable.
    static bool allowsInteraction(const GameObject& object);
    /// Whether every enabled group on the object and its parents blocks raycasts.
    static bool allowsRaycasts(const GameObject& object);

    void reflect(FieldVisitor& v) override;
};

}  // namespace eng

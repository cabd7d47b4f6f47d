#pragma once
#include "engine/core/object.h"
#include "engine/serialize/event_bindings.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

/// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging a pointer
/// across it sets the value from the pointer's position in its track: the parent of the handle
/// (or of the fill) when it has one, otherwise the slider's own rectangle. The fill rectangle is
/// stretched from the left to the value and the handle placed at it.
class Slider : public Selectable {
  public:
    float minValue = 0;
    float maxValue = 1;
    /// The value is rounded to whole numbers.
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// Called with the new value whenever it changes.
    UiEvent<float> onValueChanged;
    /// The calls the scene file binds to a change ("onValueChanged"), run after the listeners;
    /// one to an operation taking a number and given no argument gets the new value.
    EventBindings onValueChangedBindings{EventBindings::Kind::Float};

    float value() const { return value_; }
    /// Sets the value, kept within minValue..maxValue and rounded for wholeNumbers; calls the
    /// listeners when it changed.
    void setValue(float value);
    /// As setValue, without calling the listeners.
    void setValueWithoutNotify(float value);
    /// Where the value lies between minValue and maxValue, 0..1.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override;
    void reflect(FieldVisitor& v) override;

  protected:
    void pointerDown(Vector2 position) override { followPointer(position); }
    void pointerDrag(Vector2 position) override { followPointer(position); }

  private:
    float clamped(float value) const;
    void set(float value, bool notify);
    void followPointer(Vector2 position);
    void updateVisuals();

    float value_ = 0;
};

}  // namespace eng

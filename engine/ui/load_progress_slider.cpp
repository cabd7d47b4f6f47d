/*
 * Polls the scene manager each update and copies the load's progress into the object's slider,
 * doing nothing if it has none.
 */
#include "engine/ui/load_progress_slider.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"

namespace eng {

TJ_REGISTER_COMPONENT(LoadProgressSlider);

void LoadProgressSlider::update() {
    Slider* slider = getComponent<Slider>();
    if (!slider) return;
    const auto load = SceneManager::asyncLoadInProgress();
    slider->setValue(load ? load->progress() : 0);
}

}  // namespace eng

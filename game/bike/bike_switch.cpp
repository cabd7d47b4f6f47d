/*
 * Hands rider input and the camera to one bike by walking the whole list, so the bikes not chosen
 * lose their input in the same pass.
 */
#include "game/bike/bike_switch.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/serialize/fields.h"
#include "game/bike/bike_camera.h"
#include "game/bike/bike_control.h"

TJ_REGISTER_COMPONENT(BikeSwitch);

void BikeSwitch::reflect(eng::FieldVisitor& v) {
    TJ_FIELD(v, Bikes);
    TJ_FIELD(v, MyCamera);
}

void BikeSwitch::CurrentBikeActive(int current) {
    BikeCamera* camera = MyCamera ? MyCamera->getComponent<BikeCamera>() : nullptr;
    for (std::size_t i = 0; i < Bikes.size(); ++i) {
        if (!Bikes[i]) continue;
        auto* bike = Bikes[i]->getComponent<BikeControl>();
        bool chosen = static_cast<int>(i) == current;
        if (chosen && camera) {
            camera->target = Bikes[i];
            camera->Switch = 0;
            if (bike) {
                camera->cameraSwitchView = bike->bikeSetting.cameraSwitchView;
                camera->BikerMan = bike->bikeSetting.bikerMan;
            }
        }
        // Runs for unchosen bikes too: an index outside the list deactivates every listed bike
        // that has a BikeControl and leaves the camera as it was.
        if (bike) bike->activeControl = chosen;
    }
}

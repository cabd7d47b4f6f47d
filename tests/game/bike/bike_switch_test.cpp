/*
 * Hands control and the camera to one bike out of a list, chosen by its index. The chooser works
 * on transforms: it changes the control flag of the bikes and passes the chosen bike's rider and
 * views on to the camera. The camera picks up the bike's script and moves to it only when the next
 * frame runs.
 */
#include "game/bike/bike_switch.h"

#include <gtest/gtest.h>

#include "game/bike/bike_camera.h"
#include "game/bike/bike_control.h"
#include "tests/game/bike/bike_extras_fixture.h"

namespace {

using tj::test::BikeExtrasTest;

class BikeSwitchTest : public BikeExtrasTest {
  protected:
    void SetUp() override {
        BikeExtrasTest::SetUp();
        // All bikes start in control, so a false flag later proves that it was switched off. Bike
        // i gets i + 1 views, so the number of views identifies the bike.
        for (int i = 0; i < 3; ++i) {
            BikeControl& bike = makeBike("Bike" + std::to_string(i));
            bike.activeControl = true;
            auto& rider = eng::GameObject::create("Rider" + std::to_string(i));
            bike.bikeSetting.bikerMan = &rider.transform();
            for (int v = 0; v <= i; ++v)
                bike.bikeSetting.cameraSwitchView.push_back(
                    &eng::GameObject::create("View").transform());
            bikes.push_back(&bike);
            chooser.Bikes.push_back(&bike.transform());
        }
        auto& cameraObject = eng::GameObject::create("Main Camera");
        camera = &cameraObject.addComponent<BikeCamera>();
        // Starts away from 0, so a reset of the view index can be seen.
        camera->Switch = 2;
        chooser.MyCamera = &cameraObject.transform();
    }

    std::vector<BikeControl*> bikes;
    BikeSwitch& chooser = eng::GameObject::create("Switch").addComponent<BikeSwitch>();
    BikeCamera* camera = nullptr;
};

TEST_F(BikeSwitchTest, ChosenBikeGetsControlAndTheCamera) {
    chooser.CurrentBikeActive(1);
    EXPECT_FALSE(bikes[0]->activeControl);
    EXPECT_TRUE(bikes[1]->activeControl);
    EXPECT_FALSE(bikes[2]->activeControl);
    EXPECT_EQ(camera->target.get(), &bikes[1]->transform());
    EXPECT_EQ(camera->Switch, 0);
    EXPECT_EQ(camera->cameraSwitchView.size(), 2u);
    EXPECT_EQ(camera->BikerMan, bikes[1]->bikeSetting.bikerMan);
}

// Index 3 is one past the last bike: control is still taken from all three, but the camera is left
// untouched.
TEST_F(BikeSwitchTest, NumberOutsideTheListLeavesNoBikeInControl) {
    chooser.CurrentBikeActive(3);
    for (BikeControl* bike : bikes) EXPECT_FALSE(bike->activeControl);
    EXPECT_EQ(camera->target.get(), nullptr);
    EXPECT_EQ(camera->Switch, 2);
}

TEST_F(BikeSwitchTest, CameraFollowsTheNewBikeFromTheNextFrame) {
    chooser.CurrentBikeActive(2);
    bikes[2]->transform().setPosition({50, 0, 0});
    frame();
    EXPECT_EQ(camera->bikeScript.get(), bikes[2]);
    EXPECT_NEAR(camera->transform().position().x, 50, 0.01f);
}

}  // namespace

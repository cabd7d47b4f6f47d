/*
 * Checks what the render system collects from the scene in each frame: cameras in drawing order,
 * mesh items, lights, water, environment and quality level. A test builds objects, runs a frame
 * and then reads the last frame's data, or what the null back-end recorded. Most tests then change
 * one thing and run another frame, because the data shows a change only once a new frame has been
 * gathered. Graphics errors, camera lookup, interface passes and screenshots are covered the same
 * way.
 */
#include "engine/render/render_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/render/blur_effect.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/ui_painter.h"
#include "engine/render/water.h"
#include "tests/engine/render/render_test_fixture.h"

namespace eng {
namespace {

using RenderSystemTest = test::RenderTest;

// Follows the camera pointers kept in the frame, so it must be called while those cameras still
// exist.
std::vector<std::string> drawnCameraNames(const FrameData& frame) {
    std::vector<std::string> names;
    for (const CameraItem& c : frame.cameras) names.push_back(c.camera->name());
    return names;
}

TEST_F(RenderSystemTest, CamerasDrawFromLowestToHighestDepth) {
    camera("High", 5);
    Camera& low = camera("Low", -1);
    camera("Middle", 2);
    camera("AlsoMiddle", 2);
    frame();
    using V = std::vector<std::string>;
    // Equal depths keep the order of creation: both middle cameras have depth 2, and the one made
    // first is drawn first.
    EXPECT_EQ(drawnCameraNames(render().lastFrame()), (V{"Low", "Middle", "AlsoMiddle", "High"}));
    EXPECT_EQ(nullBackend().cameraOrder().size(), 4u);
    EXPECT_EQ(nullBackend().cameraOrder().front(), &low);

    // Two ways to take a camera out: switching off the component, or making its whole object
    // inactive. Both also remove it from allCameras.
    low.setEnabled(false);
    GameObject::find("High")->setActive(false);
    frame();
    EXPECT_EQ(drawnCameraNames(render().lastFrame()), (V{"Middle", "AlsoMiddle"}));
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

/// A back-end whose driver has raised errors, as the window renderer's can.
class ErringBackend : public NullRenderBackend {
  public:
    // Hands over the errors and sets the count back to zero, so a second call without new errors
    // gives 0.
    int takeErrors() override { return std::exchange(raised, 0); }
    int raised = 0;
};

// The default depends on the build: the check is off when NDEBUG is defined and on otherwise. The
// rest of the test sets it by hand and so runs alike in both.
TEST_F(RenderSystemTest, GraphicsErrorsAreLookedForEveryFrameOnlyWhenAsked) {
#ifdef NDEBUG
    EXPECT_FALSE(render().checkingErrors()) << "each check waits for the driver";
#else
    EXPECT_TRUE(render().checkingErrors());
#endif
    auto backend = std::make_unique<ErringBackend>();
    // Taken before the pointer is moved away; the render system owns the back-end from then on,
    // and the test still needs to raise errors in it.
    ErringBackend& driver = *backend;
    render().setBackend(std::move(backend));
    render().setCheckingErrors(false);
    driver.raised = 2;
    frame();
    // With checking off the frame leaves the two errors with the driver, where the explicit check
    // then finds them.
    EXPECT_EQ(render().stats().errors, 0);
    EXPECT_EQ(render().checkErrors(), 2);
    EXPECT_EQ(render().checkErrors(), 2) << "taken from the driver once, kept in the count";
    render().setCheckingErrors(true);
    driver.raised = 1;
    frame();
    // The count starts again with each frame: the 2 from the last one are not carried over, or
    // this would be 3.
    EXPECT_EQ(render().stats().errors, 1);
}

TEST_F(RenderSystemTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    camera("Other", 0);
    // An enabled camera without the tag does not stand in for the main one.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = camera("Main Camera", 1);
    main.gameObject().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), &main);
    main.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderSystemTest, ADestroyedCameraIsNoLongerDrawn) {
    Camera& doomed = camera("Doomed", 0);
    camera("Stays", 1);
    GameObject::destroy(&doomed.gameObject());
    frame();
    // The result is read after two frames, so this test does not say which of them drops the
    // camera.
    frame();
    using V = std::vector<std::string>;
    EXPECT_EQ(drawnCameraNames(render().lastFrame()), (V{"Stays"}));
}

TEST_F(RenderSystemTest, AMeshIsDrawnWhileItsObjectHasAMeshFilter) {
    camera("Camera", 0);
    GameObject& g = GameObject::create("Box");
    // A renderer alone has no mesh to show. The Primitive added next supplies one, and destroying
    // just that component takes the item away again while the object stays.
    g.addComponent<MeshRenderer>();
    frame();
    EXPECT_TRUE(render().lastFrame().items.empty());
    Primitive& shape = g.addComponent<Primitive>();
    frame();
    EXPECT_EQ(render().lastFrame().items.size(), 1u);
    GameObject::destroy(&shape);
    frame();
    EXPECT_TRUE(render().lastFrame().items.empty());
}

TEST_F(RenderSystemTest, BlurFollowsTheEffectsEnabledFlag) {
    Camera& cam = camera("Camera", 0);
    BlurEffect& blur = cam.gameObject().addComponent<BlurEffect>();
    frame();
    EXPECT_TRUE(render().lastFrame().cameras[0].blur);
    blur.setEnabled(false);
    frame();
    EXPECT_FALSE(render().lastFrame().cameras[0].blur);
}

TEST_F(RenderSystemTest, PoseProviderMovesABodyAndItsChildren) {
    camera("Camera", 0);
    MeshRenderer& body = box("Body", {0, 0, 0}, Color::red());
    MeshRenderer& wheel = box("Wheel", {0, 0, 0}, Color::blue());
    wheel.transform().setParent(&body.transform(), false);
    wheel.transform().setLocalPosition({1, 0, 0});
    // The provider may replace the pose of any transform it is asked about. Returning false keeps
    // the transform's own pose; returning true uses the position and rotation written to p and q.
    // It refers to a local variable of this test, so it is removed again further down.
    render().setPoseProvider([&](const Transform& t, Vector3& p, Quaternion& q) {
        if (&t != &body.transform()) return false;
        p = {0, 10, 0};
        q = Quaternion::identity();
        return true;
    });
    frame();
    // Finds the item of a renderer by the address of its material. An item that was not drawn
    // gives a far-off position that no expectation matches.
    auto positionOf = [&](const MeshRenderer& r) {
        for (const DrawItem& item : render().lastFrame().items)
            if (item.material == &r.material) return item.model.multiplyPoint3x4(Vector3::zero());
        return Vector3(-999, -999, -999);
    };
    EXPECT_EQ(positionOf(body), Vector3(0, 10, 0));
    // The wheel's local offset (1, 0, 0) is added to the body's replaced position (0, 10, 0).
    EXPECT_EQ(positionOf(wheel), Vector3(1, 10, 0));
    render().setPoseProvider(nullptr);
    frame();
    // Without the provider the body is back at its own place, so the replaced pose was never
    // written to the transform.
    EXPECT_EQ(positionOf(body), Vector3(0, 0, 0));
}

TEST_F(RenderSystemTest, LightsCarryColourTimesIntensityAndOnlyWhileEnabled) {
    GameObject& g = GameObject::create("Sun");
    Light& sun = g.addComponent<Light>();
    sun.color = {1, 0.5f, 0, 1};
    sun.intensity = 0.5f;
    // A quarter turn about x points the forward axis straight down.
    g.transform().setEulerAngles({90, 0, 0});
    frame();
    ASSERT_EQ(render().lastFrame().lights.size(), 1u);
    const LightItem& item = render().lastFrame().lights[0];
    // Red is 1 * 0.5 and green 0.5 * 0.5 = 0.25; alpha is left out of the product and stays 1.
    EXPECT_EQ(item.color, Color(0.5f, 0.25f, 0, 1));
    EXPECT_TRUE(Vector3::approx(item.direction, Vector3::down()));
    sun.setEnabled(false);
    frame();
    EXPECT_TRUE(render().lastFrame().lights.empty());
}

TEST_F(RenderSystemTest, RenderSettingsGiveSkyAndFog) {
    // No settings object exists yet, so this frame shows the defaults, with fog off.
    frame();
    EXPECT_FALSE(render().lastFrame().environment.fog);
    RenderSettings& settings = GameObject::create("Settings").addComponent<RenderSettings>();
    settings.fog = true;
    settings.fogColor = Color::gray();
    settings.skyColor = Color::blue();
    frame();
    EXPECT_TRUE(render().lastFrame().environment.fog);
    EXPECT_EQ(render().lastFrame().environment.fogColor, Color::gray());
    EXPECT_EQ(RenderSettings::current().skyColor, Color::blue());
}

TEST_F(RenderSystemTest, QualityLevelsOneAndTwo) {
    QualitySettings::setQualityLevel(1, true);
    frame();
    // A copy, because the frame's pointer may show other values once the level changes, and the
    // two levels are compared at the end.
    const QualityLevel simple = *render().lastFrame().quality;
    EXPECT_EQ(simple.name, "Simple");
    EXPECT_FALSE(simple.postAntiAliasing);
    EXPECT_FALSE(simple.shadows);
    QualitySettings::setQualityLevel(2, true);
    frame();
    const QualityLevel* good = render().lastFrame().quality;
    EXPECT_EQ(QualitySettings::getQualityLevel(), 2);
    EXPECT_TRUE(good->postAntiAliasing);
    EXPECT_TRUE(good->shadows);
    EXPECT_GT(good->pixelLightCount, simple.pixelLightCount);
}

TEST_F(RenderSystemTest, MultisamplingChangesOnlyWithTheExpensiveChanges) {
    QualitySettings::setQualityLevel(3, true);
    EXPECT_EQ(QualitySettings::current().antiAliasing, 4);
    QualitySettings::setQualityLevel(1, false);
    // Without the expensive changes, level 1 switches the shadows off at once but keeps the 4
    // samples of level 3. Asking for the same level again with them brings the samples down to 1.
    EXPECT_EQ(QualitySettings::current().antiAliasing, 4);
    EXPECT_FALSE(QualitySettings::current().shadows);
    QualitySettings::setQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::current().antiAliasing, 1);
    // Levels outside the range are moved to its nearest end: 9 becomes 3 and -1 becomes 0, as
    // there are four levels.
    QualitySettings::setQualityLevel(9);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 3);
    QualitySettings::setQualityLevel(-1);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::names().size(), 4u);
}

TEST_F(RenderSystemTest, InterfacePassesDrawAfterTheSceneThroughThePainter) {
    // The pass is called while a frame runs and stays registered until it is removed by the number
    // returned here.
    int id = render().addUiPass([](UiPainter& p) {
        p.image({10, 10, 50, 20}, Color::green(), nullptr, FillMethod::Horizontal, 0.5f);
        p.text({0, 0, 200, 40}, "Ready", 24, Color::white(), TextAlign::MiddleCenter);
    });
    frame();
    const auto& calls = nullBackend().recording().calls();
    // The image and the text are recorded in the order they were painted, so the half-filled image
    // comes first.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].fillAmount, 0.5f);
    EXPECT_EQ(nullBackend().recording().textsContaining("Read").size(), 1u);
    render().removeUiPass(id);
    frame();
    // The recording holds one frame only; a frame without passes leaves it empty.
    EXPECT_TRUE(nullBackend().recording().calls().empty());
}

TEST_F(RenderSystemTest, HeadlessHasNoScreenshot) {
    frame();
    std::string error;
    EXPECT_FALSE(render().saveScreenshot("/tmp/never-written.png", error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST_F(RenderSystemTest, WaterAndDisabledRenderers) {
    camera("Camera", 0);
    MeshRenderer& hidden = box("Hidden", {}, Color::white());
    box("Shown", {}, Color::white());
    GameObject::create("Sea").addComponent<Water>();
    hidden.setEnabled(false);
    frame();
    EXPECT_EQ(render().lastFrame().items.size(), 1u);
    EXPECT_EQ(render().lastFrame().waters.size(), 1u);
}

}  // namespace
}  // namespace eng

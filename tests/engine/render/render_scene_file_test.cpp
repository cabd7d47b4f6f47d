/*
 * Builds a scene from JSON text and checks that each render component takes its values from it,
 * then that these values reach the frame data. The fixture prepares a temporary content root with
 * one texture before a scene is loaded, since materials name their textures by paths relative to
 * that root. Bad values go through the same loader, which must refuse them, name the field and
 * leave no object behind.
 */
#include <gtest/gtest.h>

#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/render/blur_effect.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/water.h"
#include "engine/serialize/scene_loader.h"
#include "tests/engine/render/render_test_fixture.h"

namespace eng {
namespace {

// Enum fields are given by name, and colours either as a hex string or as an array of numbers. The
// ramp's texture is the one that SetUp writes, so the scene only loads with the fixture's content
// root in place.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -6],
    "components": [ { "type": "Camera", "fieldOfView": 75, "depth": 2, "farClipPlane": 500,
                      "clearFlags": "SolidColor", "backgroundColor": "#336699" },
                    { "type": "BlurEffect", "iterations": 4 } ] },
  { "name": "Sun", "rotation": [50, 30, 0],
    "components": [ { "type": "Light", "lightType": "Directional", "intensity": 0.75,
                      "color": [1, 0.9, 0.8, 1], "shadows": true } ] },
  { "name": "Lamp",
    "components": [ { "type": "Light", "lightType": "Spot", "range": 12, "spotAngle": 40 } ] },
  { "name": "Ramp", "position": [0, 1, 10],
    "components": [ { "type": "Primitive", "shape": "CurvedRamp", "size": [4, 2, 6], "segments": 10 },
                    { "type": "MeshRenderer", "castShadows": false,
                      "material": { "color": [0.8, 0.7, 0.2, 1], "texture": "textures/stripes.png",
                                    "tiling": 3 } } ] },
  { "name": "Dust",
    "components": [ { "type": "ParticleSystem", "emissionRate": 25, "startColor": [0.6, 0.5, 0.4, 0.8],
                      "startSize": 0.5, "startLifetime": 1.5, "startSpeed": 2,
                      "simulationSpace": "World", "renderMode": "Additive" } ] },
  { "name": "Water", "position": [0, -1, 0],
    "components": [ { "type": "Water", "size": [300, 300], "waveHeight": 0.4 } ] },
  { "name": "Environment",
    "components": [ { "type": "RenderSettings", "fog": true, "fogMode": "Linear", "fogEndDistance": 250 } ] }
] })";

class RenderSceneFileTest : public test::RenderTest {
  protected:
    // The content root has to point at the temporary directory before a test loads a scene, or the
    // texture of the ramp would not be found.
    void SetUp() override {
        test::RenderTest::SetUp();
        Paths::setContentRoot(content.path());
        std::filesystem::create_directories(content / "textures");
        // The picture is 4 pixels wide and 1 high, a size by which the test can tell that this
        // very file was read.
        std::string error;
        ASSERT_TRUE(
            Texture(4, 1, Color::yellow()).savePng(content / "textures/stripes.png", error));
    }
    // Adds the objects to the scene that is already active. The text comes from memory; no file
    // called render.json is written, the name is just passed along with it.
    bool load(const std::string& text, std::string& error) {
        return SceneLoader::addToScene(engine.activeScene(), text, "render.json", error);
    }
    TempDirectory content;
};

TEST_F(RenderSceneFileTest, EveryRenderComponentTakesItsFieldsFromTheFile) {
    std::string error;
    ASSERT_TRUE(load(kScene, error)) << error;
    // The main camera is found by its tag, so this also shows that the tag was read from the file.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 75);
    EXPECT_EQ(camera->depth, 2);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->getComponent<BlurEffect>()->iterations, 4);

    auto* lamp = GameObject::find("Lamp")->getComponent<Light>();
    EXPECT_EQ(lamp->lightType, LightType::Spot);
    EXPECT_EQ(lamp->spotAngle, 40);
    EXPECT_EQ(GameObject::find("Sun")->getComponent<Light>()->intensity, 0.75f);

    auto* ramp = GameObject::find("Ramp")->getComponent<Primitive>();
    EXPECT_EQ(ramp->shape, PrimitiveShape::CurvedRamp);
    // The curved ramp must fill its box exactly, whatever its number of segments: 4 wide, 2 high
    // and 6 deep.
    EXPECT_EQ(ramp->mesh()->bounds().size(), Vector3(4, 2, 6));
    auto* look = GameObject::find("Ramp")->getComponent<MeshRenderer>();
    // The lines below look into the texture, so a missing one has to end the test here.
    ASSERT_TRUE(look->material.texture);
    EXPECT_EQ(look->material.texture->width(), 4);
    EXPECT_EQ(look->material.tiling, 3);
    EXPECT_FALSE(look->castShadows);

    auto* dust = GameObject::find("Dust")->getComponent<ParticleSystem>();
    EXPECT_EQ(dust->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(dust->renderMode, RenderMode::Additive);
    EXPECT_EQ(GameObject::find("Water")->getComponent<Water>()->waveHeight, 0.4f);

    // Frame data is gathered while a frame runs, so the loaded components show up in it only after
    // this call.
    frame();
    const FrameData& f = render().lastFrame();
    EXPECT_EQ(f.cameras.size(), 1u);
    EXPECT_TRUE(f.cameras[0].blur);
    // The sun and the lamp. The single item below is the ramp, the one object with a MeshRenderer;
    // the water goes into a list of its own.
    EXPECT_EQ(f.lights.size(), 2u);
    EXPECT_EQ(f.items.size(), 1u);
    EXPECT_EQ(f.waters.size(), 1u);
    EXPECT_EQ(f.environment.fogMode, FogMode::Linear);
    EXPECT_EQ(f.environment.fogEndDistance, 250);
}

TEST_F(RenderSceneFileTest, BadValuesAreRejectedWithTheFieldName) {
    // One component as JSON and the name of the field that the error must mention.
    struct Case {
        const char* component;
        const char* field;
    };
    // Two unknown enum names, a texture that is not in the content root, a texture path that
    // climbs out of that root, and a colour word where a hex string or numbers are expected.
    const Case cases[] = {
        {R"({"type": "Primitive", "shape": "Pyramid"})", "shape"},
        {R"({"type": "Camera", "clearFlags": "Fog"})", "clearFlags"},
        {R"({"type": "MeshRenderer", "material": {"texture": "textures/none.png"}})", "texture"},
        {R"({"type": "MeshRenderer", "material": {"texture": "../../etc/passwd"}})", "texture"},
        {R"({"type": "Light", "color": "blue"})", "color"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Wraps the component in a scene with one object, so the component is the only thing that
        // can be refused.
        std::string text =
            std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
        EXPECT_FALSE(load(text, error)) << c.component;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        // A refused scene leaves nothing half built. All cases use the same object name, so a
        // leftover would also show up in the cases after it.
        EXPECT_EQ(GameObject::find("Thing"), nullptr);
    }
}

}  // namespace
}  // namespace eng

/*
 * Loads small binary glTF models built in memory and checks what comes out, first as data and then
 * as things to draw. The loader tests pack a model, some after changing its JSON, write it to a
 * temporary directory and pass it to Model::load, which gives a model or a null pointer with a
 * reason in the error string. The renderer tests share one model through a fixture, then compare
 * the pieces a ModelRenderer lists, or the items of the last frame, with the model's node tree.
 */
#include "engine/render/model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/temp_directory.h"
#include "engine/render/model_renderer.h"
#include "tests/engine/render/render_test_fixture.h"
#include "tests/support/glb_file.h"

namespace eng {
namespace {

// The directory lasts only for this call, so a test must not count on the file still being there
// once it has the model. A refused file gives a null pointer and fills the error string.
std::shared_ptr<Model> readModel(const std::string& bytes, std::string& error) {
    TempDirectory dir;
    tj::test::writeFile(dir / "model.glb", bytes);
    return Model::load(dir / "model.glb", error);
}

TEST(Model, ReadsNamedNodesMeshesAndMaterialsInTheGamesAxes) {
    std::string error;
    auto model = readModel(tj::test::smallModelGlb(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes().size(), 3u);
    const int wheel = model->find("WheelFront");
    // A negative index would reach outside the node list in the lines below, so the test stops
    // here.
    ASSERT_GE(wheel, 0);
    EXPECT_EQ(model->nodes()[wheel].parent, model->find("Body"));
    // The node asked about comes first and its possible ancestor second: the spoke hangs under the
    // wheel, the body above it.
    EXPECT_TRUE(model->isUnder(model->find("Spoke"), wheel));
    EXPECT_FALSE(model->isUnder(model->find("Body"), wheel));
    // glTF's +x is the game's -x.
    Vector3 at = model->modelMatrix(wheel).multiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR(at.x, -2, 1e-5f);
    EXPECT_NEAR(at.y, 1, 1e-5f);
    // The three nodes show one mesh, read once.
    ASSERT_EQ(model->parts().size(), 1u);
    EXPECT_EQ(model->nodes()[wheel].parts, std::vector<int>{0});
    EXPECT_EQ(model->nodes()[model->find("Spoke")].parts, std::vector<int>{0});
    const Model::Part& part = model->parts()[model->nodes()[wheel].parts[0]];
    ASSERT_EQ(part.mesh->vertexCount(), 3);
    EXPECT_TRUE(part.mesh->problem().empty());
    // The mirrored triangle still faces glTF's +z: its front stays its front.
    EXPECT_GT(part.mesh->normals()[0].z, 0.99f);
    EXPECT_EQ(part.material.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(part.material.roughness, 0.25f);
    EXPECT_EQ(part.material.texture.path(), "textures/painted_steel.png");
    EXPECT_TRUE(part.material.texture);
}

TEST(Model, AMaterialNamedPlainOrAfterNoTextureHasNone) {
    // Three names that lead to no texture. The model must still load with each of them, so an
    // absent texture is not a load error.
    for (const char* name : {"plain.chrome", "nosuchtexture.part", ""}) {
        std::string error;
        // The first argument is a vertex index used by the triangle. With 3 vertices the highest
        // valid one is 2; the refusal test below passes 7.
        auto model = readModel(tj::test::smallModelGlb(2, name), error);
        ASSERT_TRUE(model) << error;
        EXPECT_FALSE(model->parts()[0].material.texture) << name;
        EXPECT_FALSE(model->parts()[0].material.normalMap) << name;
    }
}

TEST(Model, AMissingDamagedOrInconsistentFileIsRefusedWithItsReason) {
    // The bytes of a model and a piece of text that the reason for refusing it must contain.
    struct Case {
        std::string bytes;
        std::string expected;
    };
    const std::string good = tj::test::smallModelGlb();
    const Case cases[] = {
        {"", "is damaged"},
        {"not a model at all", "is damaged"},
        {good.substr(0, good.size() / 2), "is damaged"},
        {tj::test::smallModelGlb(7), "index 7 is past its 3 vertices"},
        {tj::test::smallModelGlb(
             2, "plain.part",
             [](nlohmann::json& gltf) { gltf["accessors"][0]["byteOffset"] = 1000000; }),
         "reaches past the end of its buffer"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(readModel(c.bytes, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        // The reason stays on one line, whichever stage of reading refused the file.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::string error;
    // This goes straight to the loader, because readModel would first create the file.
    EXPECT_FALSE(Model::load("/nonexistent/bike.glb", error));
    EXPECT_NE(error.find("is missing"), std::string::npos) << error;
}

TEST(Model, PartsThatDifferOnlyInColourBecomeOneMeshWithVertexColours) {
    // Gives the mesh three primitives over the same vertex data: the first keeps its red material
    // 0, the copies get material 1 (blue) and material 2 (blue with red emission).
    auto twoColours = [](nlohmann::json& gltf) {
        // A copy, not a reference: the push_back below may move the elements of the materials
        // array.
        nlohmann::json blue = gltf["materials"][0];
        blue["pbrMetallicRoughness"]["baseColorFactor"] = {0, 0, 1, 1};
        gltf["materials"].push_back(blue);
        nlohmann::json glowing = blue;
        glowing["emissiveFactor"] = {1, 0, 0};
        gltf["materials"].push_back(glowing);
        auto& primitives = gltf["meshes"][0]["primitives"];
        for (int material : {1, 2}) {
            primitives.push_back(primitives[0]);
            primitives.back()["material"] = material;
        }
    };
    std::string error;
    auto model = readModel(tj::test::smallModelGlb(2, "plain.part", twoColours), error);
    ASSERT_TRUE(model) << error;
    // The red and blue triangles in one part, the glowing one apart.
    ASSERT_EQ(model->nodes()[0].parts.size(), 2u);
    EXPECT_EQ(model->parts().size(), 2u);
    const Model::Part& both = model->parts()[model->nodes()[0].parts[0]];
    ASSERT_EQ(both.mesh->vertexCount(), 6);
    // The colours have moved into the vertices, three red and three blue, so the shared material
    // turns white; a tint left there would colour both triangles.
    EXPECT_EQ(both.material.color, Color::white());
    std::vector<Color> colors = both.mesh->colors();
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color(1, 0, 0, 1)), 3);
    EXPECT_EQ(std::count(colors.begin(), colors.end(), Color(0, 0, 1, 1)), 3);
    const Model::Part& glowing = model->parts()[model->nodes()[0].parts[1]];
    EXPECT_EQ(glowing.material.emission, Color(1, 0, 0, 1));
    EXPECT_EQ(glowing.mesh->vertexCount(), 3);
}

// Keeps one loaded model for all renderers of a test. The model's initialiser writes into dir, so
// dir must stay declared before it. A failed load leaves the pointer null, which is why the tests
// assert it first.
class ModelRendererTest : public test::RenderTest {
  protected:
    TempDirectory dir;
    std::shared_ptr<Model> model = [this] {
        tj::test::writeFile(dir / "model.glb", tj::test::smallModelGlb());
        std::string error;
        return Model::load(dir / "model.glb", error);
    }();

    // Each call adds another object to the scene, so renderers placed earlier in a test are still
    // there.
    ModelRenderer& place(const std::string& node, std::vector<std::string> hide) {
        auto& renderer = GameObject::create("Bike").addComponent<ModelRenderer>();
        renderer.model = AssetRef<Model>("model.glb", model);
        renderer.node = node;
        renderer.hide = std::move(hide);
        renderer.scale = 4;
        return renderer;
    }
};

TEST_F(ModelRendererTest, DrawsTheWholeModelOrOneNodeAtTheObjectLeavingOutHiddenNodes) {
    ASSERT_TRUE(model);
    // Three nodes give three pieces although they share a single mesh part.
    EXPECT_EQ(place("", {}).pieces().size(), 3u);
    EXPECT_EQ(place("", {"WheelFront"}).pieces().size(), 1u);  // the wheel and its spoke go
    auto& wheel = place("WheelFront", {"Spoke"});
    ASSERT_EQ(wheel.pieces().size(), 1u);
    // A node chosen by name is drawn at the object itself: the wheel's offset within the model
    // drops out and only the scale of 4 is left.
    EXPECT_TRUE(Matrix4x4::approx(wheel.pieces()[0].matrix,
                                  Matrix4x4::TRS({}, Quaternion::identity(), Vector3::one() * 4)));
    wheel.hide.clear();  // a change of fields is seen
    EXPECT_EQ(wheel.pieces().size(), 2u);
}

TEST_F(ModelRendererTest, EveryPieceIsDrawnWithTheModelsMaterial) {
    ASSERT_TRUE(model);
    place("", {"Spoke"});
    frame();
    const FrameData& drawn = render().lastFrame();
    // The body and the wheel, with the spoke hidden. Items are gathered even though this test
    // makes no camera.
    ASSERT_EQ(drawn.items.size(), 2u);
    EXPECT_EQ(drawn.items[0].material->color, Color(1, 0, 0, 1));
    // The wheel is 2 m along the game's -x and 1 m up, times the scale.
    Vector3 wheelAt = drawn.items[1].model.multiplyPoint3x4(Vector3::zero());
    EXPECT_NEAR(wheelAt.x, -8, 1e-4f);
    EXPECT_NEAR(wheelAt.y, 4, 1e-4f);
}

}  // namespace
}  // namespace eng

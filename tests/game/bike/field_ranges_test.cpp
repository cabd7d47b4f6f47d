// The fields of a bike scene that size buffers, meshes or shapes are refused outside their range
// when a scene file sets them: at 2,147,483,647 each once took all memory on the first frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/serialize/scene_loader.h"
#include "tests/support/engine_test.h"

namespace {

// Each row of the table puts one field with an unacceptable value into a tiny scene text, and the
// test loads that text and compares the whole error message. The message must name the file, the
// line, the object, the component, the field and the range, so a change of wording in the loader
// fails here too. The rows hold the field as raw JSON, and both the scene text and the expected
// field name are cut from it.
struct RangeCase {
    const char* component;
    const char* field;  // "name": value
    const char* problem;
};

class FieldRangeTest : public tj::test::EngineTest,
                       public ::testing::WithParamInterface<RangeCase> {
  protected:
    eng::Engine engine;
};

TEST_P(FieldRangeTest, IsRefusedWithTheFileLineObjectComponentAndField) {
    const RangeCase& c = GetParam();
    const std::string text =
        std::string("{ \"objects\": [\n  { \"name\": \"A\", \"components\": [\n") +
        "    { \"type\": \"" + c.component + "\",\n      " + c.field + " } ] } ] }";
    // Takes what stands between the first two quotes. For "burstCount": -1 the second quote is at
    // index 11, so 10 characters from index 1 give burstCount.
    const std::string name = std::string(c.field).substr(1, std::string(c.field).find('"', 1) - 1);
    std::string error;
    EXPECT_FALSE(eng::SceneLoader::loadSceneText(text, "bad.json", error));
    EXPECT_EQ(error, std::string("bad.json:4: object /A: component ") + c.component + ": field \"" +
                         name + "\": " + c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRangeTest,
    ::testing::Values(
        RangeCase{"ParticleSystem", "\"emissionRate\": 1e30", "expected a number from 0 to 100000"},
        RangeCase{"ParticleSystem", "\"maxParticles\": 2147483647",
                  "expected a whole number from 0 to 100000"},
        RangeCase{"ParticleSystem", "\"burstCount\": 2147483647",
                  "expected a whole number from 0 to 100000"},
        RangeCase{"ParticleSystem", "\"burstCount\": -1",
                  "expected a whole number from 0 to 100000"},
        RangeCase{"Primitive", "\"segments\": 2147483647", "expected a whole number from 0 to 256"},
        RangeCase{"Skidmarks", "\"maxMarks\": 2147483647",
                  "expected a whole number from 1 to 100000"},
        RangeCase{"Skidmarks", "\"maxMarks\": 0", "expected a whole number from 1 to 100000"},
        RangeCase{"BoxCollider", "\"size\": [1, -0.5, 1]",
                  "expected [x, y, z], each from 0 to 1000000"},
        RangeCase{"SphereCollider", "\"radius\": -1", "expected a number from 0 to 1000000"},
        RangeCase{"CapsuleCollider", "\"radius\": 1e30", "expected a number from 0 to 1000000"},
        RangeCase{"CapsuleCollider", "\"height\": -0.5", "expected a number from 0 to 1000000"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here and needs unique names. The
        // radius row of SphereCollider becomes SphereCollider__radius____1_8; the index keeps rows
        // apart that differ only in replaced characters.
        std::string name = std::string(info.param.component) + "_" + info.param.field;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name + "_" + std::to_string(info.index);
    });

}  // namespace

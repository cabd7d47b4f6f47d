// Scene and prefab files the loader refuses whole: a member an object does not have (a typo
// such as "positon") and a prefab that includes itself. The message names the file, the line,
// the object and the member.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_loader.h"
#include "tests/support/engine_test.h"

namespace {

// Builds a small content folder for a test and feeds bad files through the loader. GoogleTest
// makes a new fixture for each test, so files written by one test are gone for the next.
class SceneRefusalTest : public tj::test::EngineTest {
  protected:
    // Both members below are built before this body runs, so the folder exists by the time it
    // becomes the content root. The loader then resolves paths such as "prefabs/crate.json"
    // against it.
    SceneRefusalTest() {
        eng::Paths::setContentRoot(content.path());
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "prefabs");
        write("prefabs/crate.json", R"({ "objects": [ { "name": "Crate" } ] })");
    }
    // The path is relative to the content root, and its directory must already exist because
    // ofstream creates none. The temporary stream closes at the end of the statement, so the text
    // is on disk before a loader opens it.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(content / relative) << text;
    }
    /// The message that refuses the scene file; empty if it loaded.
    std::string refusal(const std::string& text) {
        // The fixed path is why messages about a fault in the scene itself start with
        // "scenes/bad.json". A second call in one test overwrites the first scene.
        write("scenes/bad.json", text);
        std::string error;
        auto scene = eng::SceneLoader::loadScene("scenes/bad.json", "bad", -1, error);
        return scene ? "" : error;
    }
    // Declared before the engine, so it is destroyed after it and the files outlast whatever the
    // engine still holds.
    eng::TempDirectory content{"tidejump-content"};
    eng::Engine engine;
};

// One bad scene and the exact message it must give. The name becomes part of the test's name, so
// it has to be unique and made of letters, digits and underscores.
struct RefusalCase {
    const char* name;
    const char* scene;
    const char* message;
};

class UnknownMemberTest : public SceneRefusalTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UnknownMemberTest, IsRefusedWithTheFileLineObjectAndMember) {
    EXPECT_EQ(refusal(GetParam().scene), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Members, UnknownMemberTest,
    ::testing::Values(
        RefusalCase{"object",
                    "{ \"objects\": [\n  { \"name\": \"Ramp\",\n    \"positon\": [0, 1, 0] } ] }",
                    "scenes/bad.json:3: object /Ramp: unknown member \"positon\""},
        RefusalCase{"child",
                    "{ \"objects\": [\n  { \"name\": \"Track\", \"children\": [\n"
                    "    { \"name\": \"Ramp\",\n      \"rotaton\": [0, 0, 0] } ] } ] }",
                    "scenes/bad.json:4: object /Track/Ramp: unknown member \"rotaton\""},
        RefusalCase{"prefab_use",
                    "{ \"objects\": [\n  { \"prefab\": \"prefabs/crate.json\", \"name\": "
                    "\"Box\",\n    \"scael\": [2, 2, 2] } ] }",
                    "scenes/bad.json:3: object /Box: unknown member \"scael\""},
        RefusalCase{"scene", "{ \"objects\": [],\n  \"object\": [] }",
                    "scenes/bad.json:2: unknown member \"object\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneRefusalTest, AnUnknownMemberInsideAPrefabNamesThePrefabFile) {
    write("prefabs/typo.json",
          "{ \"objects\": [ { \"name\": \"Typo\",\n  \"children\": [ { \"name\": \"Inner\",\n"
          "    \"actve\": false } ] } ] }");
    // The line is counted within the prefab, where two breaks precede "actve". The scene that uses
    // it does not appear, so loading the prefab directly must give the same text.
    const std::string message = "prefabs/typo.json:3: object /Typo/Inner: unknown member \"actve\"";
    EXPECT_EQ(refusal(R"({ "objects": [ { "prefab": "prefabs/typo.json" } ] })"), message);
    std::string error;
    EXPECT_FALSE(eng::Prefab::load("prefabs/typo.json", error));
    EXPECT_EQ(error, message);
}

TEST_F(SceneRefusalTest, APrefabThatIncludesItselfIsRefusedWhereItDoes) {
    write("prefabs/loop.json",
          "{ \"objects\": [ { \"name\": \"Loop\", \"children\": [\n"
          "  { \"prefab\": \"prefabs/loop.json\" } ] } ] }");
    const std::string message =
        "prefabs/loop.json:2: object /Loop: prefab prefabs/loop.json "
        "includes itself (prefabs/loop.json > prefabs/loop.json)";
    EXPECT_EQ(refusal(R"({ "objects": [ { "prefab": "prefabs/loop.json" } ] })"), message);
    std::string error;
    EXPECT_FALSE(eng::Prefab::load("prefabs/loop.json", error));
    EXPECT_EQ(error, message);
}

TEST_F(SceneRefusalTest, PrefabsThatIncludeEachOtherAreRefusedWithTheirChain) {
    write("prefabs/a.json", R"({ "objects": [ { "name": "A", "children": [
  { "prefab": "prefabs/b.json" } ] } ] })");
    write("prefabs/b.json", R"({ "objects": [ { "name": "B", "children": [
  { "prefab": "./prefabs/a.json" } ] } ] })");
    EXPECT_EQ(refusal(R"({ "objects": [ { "prefab": "prefabs/a.json" } ] })"),
              "prefabs/b.json:2: object /A/B: prefab ./prefabs/a.json includes itself "
              "(prefabs/a.json > prefabs/b.json > prefabs/a.json)");
}

// Reuse is a loop just when a prefab is found inside itself. Here crate.json is loaded five times,
// twice in each of two pairs and once alone, so a check that remembered every prefab seen so far
// would wrongly refuse the scene.
TEST_F(SceneRefusalTest, APrefabUsedTwiceSideBySideOrNestedInAnotherIsNoLoop) {
    write("prefabs/pair.json", R"({ "objects": [ { "name": "Pair", "children": [
  { "prefab": "prefabs/crate.json", "name": "Left" },
  { "prefab": "prefabs/crate.json", "name": "Right" } ] } ] })");
    EXPECT_EQ(refusal(R"({ "objects": [ { "prefab": "prefabs/pair.json" },
                                        { "prefab": "prefabs/pair.json", "name": "Other" },
                                        { "prefab": "prefabs/crate.json" } ] })"),
              "");
}

}  // namespace

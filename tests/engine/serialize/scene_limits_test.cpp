// What the scene loader refuses before it builds anything: numbers outside their field's range
// or too large for their type, poses no track has, files nested too deep or too large, and
// build lists whose entries are not two texts or leave the content folder. Each is one message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/scene_loader.h"
#include "tests/support/engine_test.h"

namespace tj::test {

/// A component with ranged fields of each kind and plain numbers beside them.
class Gauge : public eng::Component {
  public:
    // Each ranged default lies within its range, so a Gauge whose fields are left out starts with
    // values a file could have given.
    int count = 1;
    float rate = 0;
    eng::Vector3 size{1, 1, 1};
    float speed = 0;
    int whole = 0;
    eng::Vector3 offset;
    void reflect(eng::FieldVisitor& v) override {
        // Both ends belong to the range: 1 and 100 load, 0 is refused.
        TJ_FIELD_IN(v, count, 1, 100);
        TJ_FIELD_IN(v, rate, 0, 10);
        // The range holds for x, y and z separately: [0, 5, 2.5] passes, while [1, -1, 1] fails on
        // its y.
        eng::field(v, "size", size, eng::Range{0, 5});
        // These three have no range of their own; what limits them is the size of a float or an
        // int.
        TJ_FIELD(v, speed);
        TJ_FIELD(v, whole);
        TJ_FIELD(v, offset);
    }
};
TJ_REGISTER_COMPONENT(Gauge);

}  // namespace tj::test

namespace {

using tj::test::Gauge;

class SceneLimitsTest : public tj::test::EngineTest {
  protected:
    SceneLimitsTest() {
        eng::Paths::setContentRoot(content.path());
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "prefabs");
    }
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(content / relative) << text;
    }
    /// A file of this size that takes no room on disk.
    void writeSparse(const std::string& relative, std::uintmax_t bytes) {
        // resize_file needs an existing file, so an empty one is made first. Growing it then adds
        // zero bytes without writing them.
        write(relative, "");
        std::filesystem::resize_file(content / relative, bytes);
    }
    /// The message that refuses the scene file; empty if it loaded.
    std::string refusal(const std::string& text) {
        // Overwrites the file of the previous case, so many texts can be tried in one test, all
        // under the same name.
        write("scenes/bad.json", text);
        return loadError("scenes/bad.json");
    }
    // Separate from refusal() for files that already exist and must not be rewritten, such as the
    // huge ones.
    std::string loadError(const std::string& file) {
        std::string error;
        auto scene = eng::SceneLoader::loadScene(file, "bad", -1, error);
        return scene ? "" : error;
    }
    // Comes before the engine so that it is destroyed after it and the folder lasts as long as the
    // engine does.
    eng::TempDirectory content{"tidejump-content"};
    eng::Engine engine;
};

/// An object with one more member, on line 3.
std::string objectWith(const std::string& member) {
    return "{ \"objects\": [\n  { \"name\": \"A\",\n    " + member + " } ] }";
}

/// An object with a Gauge with one field, on line 4.
std::string gaugeWith(const std::string& field) {
    return "{ \"objects\": [\n  { \"name\": \"A\", \"components\": [\n    { \"type\": \"Gauge\",\n"
           "      " +
           field + " } ] } ] }";
}

TEST_F(SceneLimitsTest, NumbersOutsideTheirRangeOrTypeAreRefusedWithWhereAndWhy) {
    // A fault in the pose belongs to the object and names no component; one in a field of the
    // Gauge names both component and field.
    const std::string pose = "scenes/bad.json:3: object /A: ";
    const std::string field = "scenes/bad.json:4: object /A: component Gauge: field ";
    const std::string position = "\"position\" must be [x, y, z], each from -1000000 to 1000000";
    // Zero and anything closer to it than 0.0001 is left out on both sides, while negative scales
    // are allowed.
    const std::string scale =
        "\"scale\" must be [x, y, z], each from 0.0001 to 10000 or from -10000 to -0.0001";
    // The numbers are picked to slip through a careless conversion. 4294967301 is 2^32 + 5 and
    // would become layer 5 if cut to 32 bits; 18446744073709551615 is 2^64 - 1 and would turn into
    // -1. 1e39 fits a double but not a float, whose largest value is about 3.4e38. 1e30 does fit a
    // float, so for "rate" it is the range that refuses it. 1e400 is too large even for a double:
    // the parser gives up, and that message has no line.
    const std::pair<std::string, std::string> cases[] = {
        {objectWith("\"position\": [1e300, 0, 0]"), pose + position},
        {objectWith("\"position\": [0, 0, -1000001]"), pose + position},
        {objectWith("\"scale\": [1, 0, 1]"), pose + scale},
        {objectWith("\"scale\": [1e30, 1, 1]"), pose + scale},
        {objectWith("\"rotation\": [0, 1e39, 0]"),
         pose + "\"rotation\" must be Euler angles [x, y, z], each from -3600 to 3600"},
        {objectWith("\"layer\": 4294967301"), pose + "\"layer\" must be a whole number 0..31"},
        {gaugeWith("\"count\": 0"), field + "\"count\": expected a whole number from 1 to 100"},
        {gaugeWith("\"count\": 2147483647"),
         field + "\"count\": expected a whole number from 1 to 100"},
        {gaugeWith("\"whole\": 18446744073709551615"), field + "\"whole\": number out of range"},
        {gaugeWith("\"rate\": 1e30"), field + "\"rate\": expected a number from 0 to 10"},
        {gaugeWith("\"rate\": -0.5"), field + "\"rate\": expected a number from 0 to 10"},
        {gaugeWith("\"size\": [1, -1, 1]"),
         field + "\"size\": expected [x, y, z], each from 0 to 5"},
        {gaugeWith("\"speed\": 1e39"), field + "\"speed\": number out of range"},
        {gaugeWith("\"offset\": [0, 1e300, 0]"), field + "\"offset\": number out of range"},
        {gaugeWith("\"speed\": 1e400"), "scenes/bad.json: number overflow parsing '1e400'"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(refusal(text), message) << text;
}

TEST_F(SceneLimitsTest, NumbersAtTheEndsOfTheirRangesLoad) {
    std::string error;
    // Takes the limits themselves: both ends for position, rotation and size, the smallest and
    // largest positive scale, the top of count and the bottom of rate. The scale of -1 shows that
    // mirroring is accepted.
    auto scene = eng::SceneLoader::loadSceneText(R"({ "objects": [
        { "name": "A", "position": [-1000000, 0, 1000000], "scale": [-1, 0.0001, 10000],
          "rotation": [-3600, 0, 3600],
          "components": [ { "type": "Gauge", "count": 100, "rate": 0, "size": [0, 5, 2.5] } ] },
        { "name": "B", "components": [ { "type": "Gauge" } ] } ] })",
                                                 "scenes/good.json", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    auto* a = eng::GameObject::find("A");
    EXPECT_EQ(a->transform().localScale(), eng::Vector3(-1, 0.0001f, 10000));
    EXPECT_EQ(a->getComponent<Gauge>()->count, 100);
    EXPECT_EQ(a->getComponent<Gauge>()->size, eng::Vector3(0, 5, 2.5f));
    EXPECT_EQ(eng::GameObject::find("B")->getComponent<Gauge>()->count, 1);  // absent: default
}

TEST_F(SceneLimitsTest, LinesAreFoundForEscapedKeysAndLaterElements) {
    EXPECT_EQ(refusal("{ \"objects\": [\n  { \"name\": \"A\" },\n  { \"name\": \"B\", "
                      "\"components\": [ { \"type\": \"Gauge\" },\n"
                      "    { \"type\": \"Gauge\", \"sp\\u0065ed\": true } ] } ] }"),
              "scenes/bad.json:4: object /B: component Gauge: field \"speed\": expected a number");
}

TEST_F(SceneLimitsTest, NestingDeeperThanTheCapIsRefusedBeforeItIsParsed) {
    // Far beyond the cap of 256, and deep enough that code calling itself once per level could run
    // out of stack.
    const int depth = 100000;
    EXPECT_EQ(
        refusal("{ \"objects\": [\n" + std::string(depth, '[') + std::string(depth, ']') + "] }"),
        "scenes/bad.json:2: nested deeper than 256 levels");
    // 300 brackets would exceed the cap if they counted. The escaped quote before them catches a
    // scan that takes it for the end of the text.
    EXPECT_EQ(refusal("{ \"objects\": [ { \"name\": \"\\\"" + std::string(300, '[') + "\" } ] }"),
              "")
        << "brackets inside a text (after an escaped quote) are no nesting";

    // A hierarchy a hundred objects deep is far from the cap.
    std::string chain = "{ \"name\": \"Leaf\" }";
    // Each link adds two levels, its object and its list of children. With the leaf and the two
    // outer levels the file nests 2 + 200 + 1 = 203 deep, which is under 256.
    for (int i = 0; i < 100; ++i) chain = "{ \"name\": \"Link\", \"children\": [ " + chain + " ] }";
    EXPECT_EQ(refusal("{ \"objects\": [ " + chain + " ] }"), "");
}

TEST_F(SceneLimitsTest, FilesLargerThan64MBAreRefusedUnread) {
    // 64 MB is 67108864 bytes here, and the file has one more. It holds nothing but zero bytes, so
    // parsing it would give a syntax error instead of this message.
    writeSparse("scenes/huge.json", (std::uintmax_t{64} << 20) + 1);
    EXPECT_EQ(loadError("scenes/huge.json"),
              "scenes/huge.json: the scene file cannot be read: it is larger than 64 MB");
    // The same file by its full path: the size is checked here as well, and the message repeats
    // the path as it was given.
    EXPECT_EQ(loadError((content / "scenes/huge.json").string()),
              (content / "scenes/huge.json").string() +
                  ": the scene file cannot be read: it is larger than 64 MB");
    // A prefab that is too large is reported at the line of the scene that uses it, with both
    // files named.
    writeSparse("prefabs/huge.json", std::uintmax_t{300} << 20);
    EXPECT_EQ(
        refusal(R"({ "objects": [ { "prefab": "prefabs/huge.json" } ] })"),
        "scenes/bad.json:1: prefab prefabs/huge.json cannot be read: it is larger than 64 MB");
}

TEST_F(SceneLimitsTest, ABuildListOfOtherThanTwoTextsPerEntryOrLeavingTheContentFolderIsRefused) {
    const std::string list = "The scene build list content/build_list.json ";
    // Entries are counted from 1 in these messages. One bad entry refuses the whole list, even
    // when the entries before it are in order. The last case is a single entry that is not inside
    // a list.
    const std::pair<const char*, std::string> cases[] = {
        {R"([ { "name": 5, "file": "scenes/a.json" } ])",
         list + "is not a list of {\"name\", \"file\"}: entry 1 has no text \"name\" or \"file\"."},
        {R"([ { "name": "A", "file": "scenes/a.json" }, { "name": "B", "file": ["x"] } ])",
         list + "is not a list of {\"name\", \"file\"}: entry 2 has no text \"name\" or \"file\"."},
        {R"([ { "name": "A", "file": "scenes/a.json" },
              { "name": "B", "file": "../../../etc/passwd" } ])",
         list + "names a file outside the content folder: entry 2, \"../../../etc/passwd\" (it "
                "contains \"..\")."},
        {R"([ { "name": "A", "file": "/etc/passwd" } ])",
         list + "names a file outside the content folder: entry 1, \"/etc/passwd\" (it is "
                "absolute)."},
        {R"({ "name": "A", "file": "scenes/a.json" })",
         list + "is not a list of {\"name\", \"file\"}."},
    };
    // The list in force beforehand; after each refusal it must still be there unchanged.
    eng::SceneManager::setBuildList({{"Kept", "scenes/kept.json"}});
    for (const auto& [text, message] : cases) {
        write("build_list.json", text);
        // A new capture for each case, so that the count of one error applies to that case alone.
        eng::LogCapture log;
        EXPECT_FALSE(eng::SceneManager::loadBuildList()) << text;
        EXPECT_TRUE(log.contains(message, eng::LogLevel::Error)) << message;
        EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
        // Stops the test if the size is wrong, because the next line reads the first entry.
        ASSERT_EQ(eng::SceneManager::buildList().size(), 1u);
        EXPECT_EQ(eng::SceneManager::buildList()[0].name, "Kept");
    }
}

TEST_F(SceneLimitsTest, ASceneOfTheBuildListIsReadFromTheContentFolderOnly) {
    eng::TempDirectory outside;
    const std::string secret = (outside / "secret.json").string();
    // The scene itself is valid, so its place outside the content folder is the one thing left to
    // refuse.
    std::ofstream(secret) << R"({ "objects": [ { "name": "Secret" } ] })";
    // Set from code, the list takes the absolute path and resolve() finds the entry; the refusal
    // comes from buildScene(), before a scene is made.
    eng::SceneManager::setBuildList({{"Secret", secret}});
    int index = -1;
    // Also fills in the entry's index, which buildScene() takes along with the entry.
    auto entry = eng::SceneManager::resolve("Secret", &index);
    ASSERT_TRUE(entry);
    std::string error;
    EXPECT_FALSE(eng::SceneManager::buildScene(*entry, index, error));
    EXPECT_EQ(error, secret + ": the scene file is refused: it is absolute");
}

}  // namespace

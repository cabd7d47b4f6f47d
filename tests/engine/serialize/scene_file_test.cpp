/*
 * Checks how JSON scene and prefab files become objects, and how scenes replace one another at the
 * end of a frame. Probe and Recorder are registered as components so that the files can name them:
 * Probe shows which values arrived, Recorder which callbacks ran and in what order. The fixture
 * points the content root at a temporary directory; tests write files there or pass text straight
 * to the loader, hand the finished scene to the engine and then look its objects up. The list of
 * recorded calls is shared between tests, so a test that reads it clears it first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/math/color.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/temp_directory.h"
#include "engine/serialize/fields.h"
#include "engine/serialize/prefab.h"
#include "engine/serialize/scene_loader.h"
#include "tests/engine/core/recorder.h"
#include "tests/support/engine_test.h"

namespace tj::test {

enum class Mood { Calm, Wild };
// The texts stand in the order of the enumerators, Calm at 0 and Wild at 1, and must stay so when
// Mood changes. The unnamed parameter just selects the overload for the type. A refused value is
// answered with these names: "one of Calm, Wild".
inline std::array<std::string_view, 2> enumNames(Mood) { return {"Calm", "Wild"}; }

// A plain struct, not a component, that is reflected the same way. It lets the tests reach nested
// places such as band.Max and bands[0].MinTime in messages.
struct Band {
    int MinTime = 0;
    std::vector<std::string> Labels;
    void reflect(eng::FieldVisitor& v) {
        // The member's name is also the key in the file, so renaming the member changes what a
        // scene has to write.
        TJ_FIELD(v, MinTime);
        TJ_FIELD(v, Labels);
    }
};

/// A component with a field of every kind a scene file can set.
class Probe : public eng::Component {
  public:
    // Defaults such as 1 and 2 differ from zero, which lets a test tell a field the file left
    // alone from one that was merely zeroed.
    int count = 1;
    float speed = 2;
    bool isOn = false;
    std::string text = "default";
    eng::Vector3 offset;
    eng::Color tint = eng::Color::white();
    Mood mood = Mood::Calm;
    // Written in the file as the path of an object, which may be inactive and may come later in
    // the file.
    eng::Ref<eng::GameObject> target;
    // Also written as an object's path, but the reference is to the Probe on that object; a path
    // to an object without one is refused.
    eng::Ref<Probe> partner;
    Band band;
    std::vector<Band> bands;
    // A key in the file that is not visited here is refused as an unknown field, so a new member
    // must be added to this list before scenes can set it.
    void reflect(eng::FieldVisitor& v) override {
        TJ_FIELD(v, count);
        TJ_FIELD(v, speed);
        TJ_FIELD(v, isOn);
        TJ_FIELD(v, text);
        TJ_FIELD(v, offset);
        TJ_FIELD(v, tint);
        TJ_FIELD(v, mood);
        TJ_FIELD(v, target);
        TJ_FIELD(v, partner);
        TJ_FIELD(v, band);
        TJ_FIELD(v, bands);
    }
};
TJ_REGISTER_COMPONENT(Probe);
// Recorder comes from a shared test header; registering it here lets the scenes below use it as a
// "type".
TJ_REGISTER_COMPONENT(Recorder);

}  // namespace tj::test

namespace {

using tj::test::Probe;

// Camera refers to /Canvas/HUD and its Label before either has appeared, so paths can be resolved
// only after the objects of the file exist. HUD is inactive on purpose, to show that references
// reach it all the same. Label gives its mood as the number 0 instead of a name and leaves the
// other fields out.
const char* kGoodScene = R"({
  "objects": [
    { "name": "Camera", "tag": "MainCamera", "position": [0, 2, -6], "rotation": [0, 90, 0],
      "components": [ { "type": "Probe", "count": 7, "speed": 1.5, "isOn": true, "text": "héllo",
                        "offset": [1, 2, 3], "tint": "#FF000080", "mood": "Wild",
                        "target": "/Canvas/HUD", "partner": "/Canvas/HUD/Label",
                        "band": { "MinTime": 40, "Labels": ["a", "b"] },
                        "bands": [ { "MinTime": 1 }, { "MinTime": 2 } ] } ] },
    { "name": "Canvas", "layer": 5,
      "children": [ { "name": "HUD", "active": false,
                      "children": [ { "name": "Label", "components": [ { "type": "Probe", "mood": 0 } ] } ] } ] }
  ]
})";

class SceneFileTest : public tj::test::EngineTest {
  protected:
    SceneFileTest() {
        // The members are built before this body runs, so the directory already exists and its
        // path can become the content root.
        eng::Paths::setContentRoot(content.path());
        std::filesystem::create_directories(content / "scenes");
        std::filesystem::create_directories(content / "prefabs");
    }
    // The stream creates no folders, which is why the constructor makes scenes and prefabs. The
    // temporary stream closes at the end of the statement, so the text is on disk before a loader
    // opens the file.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(content / relative) << text;
    }
    // For texts that must be refused: a scene that loads after all fails the test here, and the
    // message goes back to the caller to be searched.
    std::string loadError(const std::string& text) {
        std::string error;
        auto scene = eng::SceneLoader::loadSceneText(text, "scenes/bad.json", error);
        EXPECT_EQ(scene, nullptr);
        return error;
    }
    // Declared before the engine and therefore destroyed after it, so the content folder is still
    // there while the engine shuts down.
    eng::TempDirectory content{"tidejump-content"};
    eng::Engine engine;
};

TEST_F(SceneFileTest, LoadsObjectsPosesAndEveryKindOfField) {
    std::string error;
    auto scene = eng::SceneLoader::loadSceneText(kGoodScene, "scenes/good.json", error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    auto* camera = eng::GameObject::findWithTag("MainCamera");
    ASSERT_TRUE(camera);
    EXPECT_TRUE(eng::Vector3::approx(camera->transform().position(), {0, 2, -6}));
    // The file's rotation is in degrees: 90 about y makes the camera face along +x.
    EXPECT_TRUE(eng::Vector3::approx(camera->transform().forward(), {1, 0, 0}));
    auto* p = camera->getComponent<Probe>();
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->isOn);
    EXPECT_EQ(p->text, "héllo");
    EXPECT_EQ(p->offset, eng::Vector3(1, 2, 3));
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502. The tolerance of 0.001 is smaller than one step of 1 / 255, about 0.004, so a
    // neighbouring value would fail.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(p->mood, tj::test::Mood::Wild);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "HUD");
    EXPECT_FALSE(p->target->activeSelf());  // references may point at inactive objects
    ASSERT_TRUE(p->partner);
    // The name asked of a component is that of its object, which shows that the path led to the
    // Probe on Label.
    EXPECT_EQ(p->partner->name(), "Label");
    EXPECT_EQ(p->band.MinTime, 40);
    EXPECT_EQ(p->band.Labels, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(p->bands.size(), 2u);
    EXPECT_EQ(p->bands[1].MinTime, 2);
    EXPECT_EQ(p->partner->speed, 2.0f);  // untouched fields keep their defaults
    EXPECT_EQ(eng::GameObject::find("Canvas")->layer(), 5);
}

// Each case looks for pieces of the message, which pins down the place and the cause but leaves
// the rest of the wording free.
TEST_F(SceneFileTest, BadFilesAreRejectedWithOneMessageNamingWhere) {
    struct Case {
        const char* text;
        std::vector<std::string> mustContain;
    };
    const Case cases[] = {
        {"{ \"objects\": [ { \"name\": \"A\", }\n ] }", {"scenes/bad.json:1:", "syntax error"}},
        {"{ \"objects\": [\n { \"name\": \"A\",\n \"components\": [ { \"type\": \"Nope\" } ] } ] }",
         {"scenes/bad.json:3:", "object /A", "unknown component type \"Nope\""}},
        {"{ \"objects\": [\n { \"name\": \"A\", \"components\": [\n { \"type\": \"Probe\",\n "
         "\"count\": \"x\" } ] } ] }",
         {"scenes/bad.json:4:", "object /A", "component Probe", "field \"count\"", "whole number"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"target\": "
         "\"/Nowhere\" } ] } ] }",
         {"object /A", "field \"target\"", "no object at /Nowhere"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"colour\": "
         "1 } ] } ] }",
         {"field \"colour\"", "unknown field"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"band\": { "
         "\"MinTime\": 1, \"Max\": 2 } } ] } ] }",
         {"field \"band.Max\"", "unknown field"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"bands\": "
         "[ { \"MinTime\": 1.5 } ] } ] } ] }",
         {"field \"bands[0].MinTime\"", "whole number"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", "
         "\"partner\": \"/B\" } ] }, { \"name\": \"B\" } ] }",
         {"field \"partner\"", "has no Probe"}},
        {"{ \"objects\": [ { \"name\": \"A\", \"position\": [1, 2] } ] }",
         {"object /A", "\"position\""}},
        {"{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"mood\": "
         "\"Sad\" } ] } ] }",
         {"one of Calm, Wild"}},
        {"{ \"things\": [] }", {"scenes/bad.json"}},
    };
    for (const auto& c : cases) {
        std::string error = loadError(c.text);
        for (const auto& part : c.mustContain)
            EXPECT_NE(error.find(part), std::string::npos) << error;
    }
}

TEST_F(SceneFileTest, RejectedFileLeavesNothingBehindAndRunsNoCallback) {
    // Earlier tests may have left calls in the shared list, which would spoil the check for an
    // empty one.
    tj::test::calls().clear();
    std::string error;
    eng::Scene& scene = engine.activeScene();
    // Stands for what the scene held before; it must be the one root object left at the end.
    eng::GameObject::create("Existing");
    // A is valid and comes first; the fault, false for a whole number, is in B. The loader must
    // therefore not have put A into the scene by the time it reaches B.
    bool ok = eng::SceneLoader::addToScene(
        scene,
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Recorder" } ] },
                          { "name": "B", "components": [ { "type": "Probe", "count": false } ] } ] })",
        "inline", error);
    EXPECT_FALSE(ok);
    // Gives a wrongly kept Recorder a frame in which its callbacks could run; without it the empty
    // list would prove less.
    engine.runFrame(0.02f);
    EXPECT_EQ(scene.rootObjects().size(), 1u);
    EXPECT_TRUE(tj::test::calls().empty());
}

TEST_F(SceneFileTest, PrefabInstancesKeepTheirOwnReferencesAndTakeOverrides) {
    // The reference is written from the prefab's own root, as /Pair/Inner.
    write(
        "prefabs/pair.json",
        R"({ "objects": [ { "name": "Pair", "components": [ { "type": "Probe", "target": "/Pair/Inner" } ],
        "children": [ { "name": "Inner", "position": [0, 1, 0] } ] } ] })");
    // Both uses rename the root, so the scene has no object called Pair and /Pair/Inner must be
    // resolved within each instance.
    write(
        "scenes/uses.json",
        R"({ "objects": [ { "prefab": "prefabs/pair.json", "name": "Player", "position": [5, 0, 0] },
                                                 { "prefab": "prefabs/pair.json", "name": "Other" } ] })");
    std::string error;
    auto scene = eng::SceneLoader::loadScene("scenes/uses.json", "uses", -1, error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    auto* player = eng::GameObject::find("Player");
    ASSERT_TRUE(player);
    auto* p = player->getComponent<Probe>();
    ASSERT_TRUE(p->target);
    // Compares addresses, not names, because the instance called Other has an Inner as well.
    EXPECT_EQ(&p->target->transform(), player->transform().find("Inner"));
    // The scene puts the root at (5, 0, 0) and the prefab puts Inner at (0, 1, 0) below it, which
    // adds up to (5, 1, 0).
    EXPECT_TRUE(eng::Vector3::approx(p->target->transform().position(), {5, 1, 0}));

    auto prefab = eng::Prefab::load("prefabs/pair.json", error);
    ASSERT_TRUE(prefab) << error;
    // The same prefab made from code instead of by a scene: its inner reference must be set here
    // too, and the given position becomes that of the root.
    auto* made = prefab->instantiate({0, 0, 9}, eng::Quaternion::identity());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->getComponent<Probe>()->target);
    EXPECT_TRUE(eng::Vector3::approx(made->transform().position(), {0, 0, 9}));
}

TEST_F(SceneFileTest, PrefabUseCanSetFieldsOfItsRootComponents) {
    write(
        "prefabs/pair.json",
        R"({ "objects": [ { "name": "Pair", "components": [ { "type": "Probe", "count": 3, "speed": 4, "target": "/Pair/Inner" } ],
        "children": [ { "name": "Inner" } ] } ] })");
    // Player sets two fields of the Probe that the prefab already has. Its partner, Other, comes
    // later in the scene, so this path also has to wait until the objects exist.
    write("scenes/uses.json", R"({ "objects": [ { "name": "Goal" },
        { "prefab": "prefabs/pair.json", "name": "Player", "components": [ { "type": "Probe", "count": 9, "partner": "/Other" } ] },
        { "prefab": "prefabs/pair.json", "name": "Other" } ] })");
    std::string error;
    auto scene = eng::SceneLoader::loadScene("scenes/uses.json", "uses", -1, error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    auto* p = eng::GameObject::find("Player")->getComponent<Probe>();
    EXPECT_EQ(p->count, 9);        // set by the scene
    EXPECT_FLOAT_EQ(p->speed, 4);  // kept from the prefab
    EXPECT_EQ(p->target->name(), "Inner");
    ASSERT_TRUE(p->partner);  // a path of the scene, not of the prefab
    EXPECT_EQ(&p->partner->gameObject(), eng::GameObject::find("Other"));
    // The other use still has the prefab's 3: the 9 was set on Player's instance and not on the
    // prefab they share.
    EXPECT_EQ(eng::GameObject::find("Other")->getComponent<Probe>()->count, 3);

    // A use can change components but not add them. Recorder is a known type, yet the prefab's
    // root has none, so the scene is refused.
    std::string bad = loadError(
        R"({ "objects": [ { "prefab": "prefabs/pair.json", "components": [ { "type": "Recorder" } ] } ] })");
    EXPECT_NE(bad.find("has no Recorder"), std::string::npos) << bad;
}

TEST_F(SceneFileTest, PrefabUseCanSetFieldsOfAComponentInsideThePrefab) {
    write("prefabs/pair.json",
          R"({ "objects": [ { "name": "Pair", "components": [ { "type": "Probe", "count": 3 } ],
        "children": [ { "name": "Inner", "children": [ { "name": "Deep", "components": [ { "type": "Probe", "count": 5, "speed": 2 } ] } ] } ] } ] })");
    // "object" is a path below the prefab's root, without the root's own name: Inner/Deep, not
    // /Pair/Inner/Deep.
    write("scenes/uses.json", R"({ "objects": [
        { "prefab": "prefabs/pair.json", "name": "Player", "components": [ { "type": "Probe", "object": "Inner/Deep", "count": 8 } ] },
        { "prefab": "prefabs/pair.json", "name": "Other" } ] })");
    std::string error;
    auto scene = eng::SceneLoader::loadScene("scenes/uses.json", "uses", -1, error);
    ASSERT_TRUE(scene) << error;
    engine.activateScene(std::move(scene));
    // Starts at the named root, since both instances contain an Inner/Deep. Nothing is checked for
    // null on the way, so the scene must have loaded.
    auto deep = [](const char* name) {
        return eng::GameObject::find(name)
            ->transform()
            .find("Inner/Deep")
            ->gameObject()
            .getComponent<Probe>();
    };
    EXPECT_EQ(deep("Player")->count, 8);        // set by the scene
    EXPECT_FLOAT_EQ(deep("Player")->speed, 2);  // kept from the prefab
    // The root has a Probe too, so this shows that "object" chose which of the two was changed.
    EXPECT_EQ(eng::GameObject::find("Player")->getComponent<Probe>()->count,
              3);  // the root's untouched
    EXPECT_EQ(deep("Other")->count, 5);

    struct Bad {
        const char* use;
        const char* message;
    };
    // A path to nothing and a value that is no text get the same message. In the third case the
    // object exists but lacks the component.
    const Bad bad[] = {
        {R"({ "type": "Probe", "object": "Inner/Nowhere" })",
         "must name an object inside the prefab"},
        {R"({ "type": "Probe", "object": 4 })", "must name an object inside the prefab"},
        {R"({ "type": "Recorder", "object": "Inner/Deep" })",
         "the prefab's Inner/Deep has no Recorder"},
    };
    for (const Bad& b : bad) {
        std::string message = loadError(
            std::string(R"({ "objects": [ { "prefab": "prefabs/pair.json", "components": [ )") +
            b.use + " ] } ] }");
        EXPECT_NE(message.find(b.message), std::string::npos) << message;
    }
    // Only a prefab use names the object a component is for.
    std::string own = loadError(
        R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "object": "B" } ] } ] })");
    EXPECT_NE(own.find("\"object\""), std::string::npos) << own;
}

// A wrong field value is found by load itself, before an instance is made, and the message names
// the prefab's file.
TEST_F(SceneFileTest, BadPrefabIsReportedWhenLoaded) {
    write(
        "prefabs/broken.json",
        R"({ "objects": [ { "name": "X", "components": [ { "type": "Probe", "speed": "fast" } ] } ] })");
    std::string error;
    EXPECT_FALSE(eng::Prefab::load("prefabs/broken.json", error));
    EXPECT_NE(error.find("prefabs/broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("field \"speed\""), std::string::npos) << error;
}

TEST_F(SceneFileTest, SceneLoadHappensAtEndOfFrameAndCarriesKeptObjects) {
    write("scenes/first.json",
          R"({ "objects": [ { "name": "Old", "components": [ { "type": "Recorder" } ] } ] })");
    write("scenes/second.json",
          R"({ "objects": [ { "name": "New", "components": [ { "type": "Recorder" } ] } ] })");
    // An entry's place in this list is its build index: First is 0, Second is 1.
    eng::SceneManager::setBuildList(
        {{"First", "scenes/first.json"}, {"Second", "scenes/second.json"}});
    // Merely asks for the scene; the frame that follows makes the switch.
    eng::SceneManager::loadScene("First");
    engine.runFrame(0.02f);
    ASSERT_EQ(eng::SceneManager::activeScene().name(), "First");
    EXPECT_EQ(eng::SceneManager::activeScene().buildIndex(), 0);

    auto& kept = eng::GameObject::create("Kept");
    kept.addComponent<tj::test::Recorder>();
    // Must come before the next load, or Kept would go away with the scene it was created in.
    eng::GameObject::keepAcrossLoads(kept);
    // Drops what First and Kept have recorded so far, so that the counts below cover the switch
    // alone.
    tj::test::calls().clear();
    eng::SceneManager::loadScene(1);
    EXPECT_TRUE(eng::GameObject::find("Old"));  // still this frame
    engine.runFrame(0.02f);
    EXPECT_FALSE(eng::GameObject::find("Old"));
    EXPECT_TRUE(eng::GameObject::find("New"));
    // The same address, so the object itself was carried over and not copied.
    EXPECT_EQ(eng::GameObject::find("Kept"), &kept);
    EXPECT_EQ(eng::SceneManager::activeScene().name(), "Second");
    auto& calls = tj::test::calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Old.onDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Kept.onDestroy"), 0);
    // The old scene is torn down before the new one wakes. The count of 1 above makes sure that
    // the first search really finds an entry.
    EXPECT_LT(std::find(calls.begin(), calls.end(), "Old.onDestroy"),
              std::find(calls.begin(), calls.end(), "New.awake"));
}

TEST_F(SceneFileTest, UnknownSceneNameLogsAnErrorAndChangesNothing) {
    eng::LogCapture log;
    eng::SceneManager::setBuildList({{"First", "scenes/first.json"}});
    eng::GameObject::create("Here");
    eng::SceneManager::loadScene("Missing");
    // Loads take effect at the end of a frame, so a wrong switch would show only after one has
    // run.
    engine.runFrame(0.02f);
    EXPECT_TRUE(eng::GameObject::find("Here"));
    EXPECT_EQ(log.count(eng::LogLevel::Error), 1);
}

TEST_F(SceneFileTest, AsyncLoadReportsProgressAndASequenceCanWaitForIt) {
    write("scenes/second.json", R"({ "objects": [ { "name": "New" } ] })");
    eng::SceneManager::setBuildList({{"Second", "scenes/second.json"}});
    auto& holder = eng::GameObject::create("Loader");
    // The sequence belongs to the Recorder on this object, so the object has to survive the switch
    // for the sequence to resume.
    eng::GameObject::keepAcrossLoads(holder);
    auto& r = holder.addComponent<tj::test::Recorder>();
    std::vector<float> progress;
    bool resumed = false;
    auto op = eng::SceneManager::loadSceneAsync("Second");
    // The lambda captures nothing, because the closure is gone at the end of this statement while
    // the coroutine lives on. Parameters are kept in the coroutine's frame: the operation as a
    // shared pointer, and a reference to resumed, which must outlive the sequence.
    r.startSequence([](std::shared_ptr<eng::AsyncOperation> o, bool& done) -> eng::Sequence {
        co_await eng::WaitForOperation(o);
        done = true;
    }(op, resumed));
    // The limit of six frames turns a load that never finishes into a failed test instead of an
    // endless loop.
    for (int i = 0; i < 6 && !resumed; ++i) {
        // Read before the frame runs, so the first value is the progress before any frame has
        // worked on the load, expected to be 0.
        progress.push_back(op->progress());
        engine.runFrame(1.0f / 60);
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(resumed);
    // Sorted in ascending order means that progress never went backwards; equal values in a row
    // are allowed.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.front(), 0.0f);
    // Read again here because the loop takes its samples before each frame and so may miss the
    // final value.
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_TRUE(eng::GameObject::find("New"));
}

}  // namespace

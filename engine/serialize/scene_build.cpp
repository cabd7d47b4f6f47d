/*
 * Turns scene or prefab JSON into objects of a Scene in two passes. The first walks the object
 * tree, creates objects and components, sets names and poses, and queues each component's JSON as
 * a Fill; prefab uses are expanded on the way, each from a Doc of its own. The second, fillAll,
 * reads the queued fields once all objects exist, so a reference may name an object that stands
 * later in the file. The first fault ends the build and is kept in error_. The caller must finish
 * with activate() after success or discard() after failure.
 */
#include "engine/serialize/scene_build.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include "engine/core/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"
#include "engine/serialize/json_field_reader.h"

namespace eng {

using nlohmann::json;

namespace {
const std::set<std::string> kObjectKeys = {"name",     "tag",      "layer", "active",
                                           "position", "rotation", "scale", "components",
                                           "children", "prefab"};
// A prefab use may also set fields of components the prefab's root, or an object inside it
// ("object": its path below the root), already has.
const std::set<std::string> kPrefabUseKeys = {
    "prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "components"};

// A prefab path as the chain of prefabs being built compares it: "./prefabs/a.json" is
// "prefabs/a.json".
std::string chainName(const std::string& file) {
    // Works on the text of the path alone: the file need not exist, and links are not followed.
    // "prefabs/x/../a.json" also becomes "prefabs/a.json".
    return std::filesystem::path(file).lexically_normal().generic_string();
}

/// A member of an object's pose: each component's magnitude must lie in [least, most].
struct PoseMember {
    // Both bounds apply to the absolute value, so a least above 0 shuts out a band around zero on
    // both sides.
    double least;
    double most;
    const char* rule;  // the fault's message
};
// Far beyond any track, yet well inside what floats and the physics can handle; a scale of 0
// would collapse an object and its colliders.
const PoseMember kPosition{0, 1e6, "\"position\" must be [x, y, z], each from -1000000 to 1000000"};
const PoseMember kRotation{0, 3600,
                           "\"rotation\" must be Euler angles [x, y, z], each from -3600 to 3600"};
const PoseMember kScale{1e-4, 1e4,
                        "\"scale\" must be [x, y, z], each from 0.0001 to 10000 or from -10000 "
                        "to -0.0001"};

// Checked as doubles, before they become floats.
bool readPose(const json& j, const PoseMember& member, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    double n[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        n[i] = j[i].get<double>();
        // Written as a negated "inside" test so that a NaN, for which each comparison is false, is
        // refused as well. With kScale, -2 passes because its magnitude 2 lies in 0.0001..10000,
        // while 0 fails.
        if (!(std::fabs(n[i]) >= member.least && std::fabs(n[i]) <= member.most)) return false;
    }
    // Written only when all three numbers have passed, so a refused list leaves out as it was.
    out = Vector3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
    return true;
}

// Deeper files are refused before they are parsed: the objects' building goes one call deeper
// per level, and no scene needs more than a few dozen.
constexpr int kMaxNesting = 256;

// The parser's message without its "[json.exception...]" prefix.
std::string parserMessage(const json::exception& e) {
    std::string what = e.what();
    auto cut = what.find("] ");
    return cut == std::string::npos ? what : what.substr(cut + 2);
}
}  // namespace

// Reads nothing yet; parsing and its errors come with run() or runPrefab().
SceneBuild::SceneBuild(Scene& scene, std::string_view text, std::string label)
    : scene_(scene), rootText_(text), rootLabel_(std::move(label)) {}

SceneBuild::~SceneBuild() = default;

// Parses a text into a new Doc, or sets error_ and returns nullptr. docs_ keeps the Doc for as
// long as the build lives, because queued fills point into its JSON. Each Doc has its own heap
// block, so those pointers and the returned one still hold when docs_ grows.
SceneBuild::Doc* SceneBuild::parse(std::string text, std::string label) {
    auto doc = std::make_unique<Doc>();
    doc->label = std::move(label);
    doc->text = std::move(text);
    if (std::size_t deep = JsonLines::beyondNesting(doc->text, kMaxNesting);
        deep != std::string::npos) {
        error_ = doc->label + ":" + std::to_string(JsonLines::lineAtOffset(doc->text, deep)) +
                 ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return nullptr;
    }
    try {
        doc->root = json::parse(doc->text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1, so a fault at byte 1 is offset 0. A count of 0 is kept
        // at 0, as subtracting would wrap to a huge offset.
        int line = JsonLines::lineAtOffset(doc->text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // Drops the parser's prefix and its own line and column, since the message already starts
        // with label and line.
        auto cut = what.find("syntax error");
        error_ = doc->label + ":" + std::to_string(line) + ": " +
                 (cut == std::string::npos ? what : what.substr(cut));
        return nullptr;
    } catch (const json::exception& e) {  // a number too large for a double
        // This exception carries no byte position, so the message names only the file.
        error_ = doc->label + ": " + parserMessage(e);
        return nullptr;
    }
    // JsonLines keeps just a view, so it is made once the text has its final place inside the Doc.
    // Moving the unique_ptr below does not move the text.
    doc->lines = std::make_unique<JsonLines>(doc->text);
    docs_.push_back(std::move(doc));
    return docs_.back().get();
}

bool SceneBuild::fail(const Doc& doc, const std::string& pointer, const std::string& objectPath,
                      const std::string& what) {
    if (!error_.empty()) return false;
    int line = doc.lines ? doc.lines->lineOf(pointer) : 0;
    error_ = doc.label + (line > 0 ? ":" + std::to_string(line) : "") + ": " +
             (objectPath.empty() ? "" : "object " + objectPath + ": ") + what;
    return false;
}

// On false, the objects made so far are still in the scene until discard().
bool SceneBuild::run() {
    try {
        return buildScene();
    } catch (const nlohmann::json::exception& e) {
        // Every value is checked before use; this only guards against a check we missed.
        if (error_.empty()) error_ = rootLabel_ + ": " + e.what();
        return false;
    }
}

bool SceneBuild::buildScene() {
    Doc* doc = parse(rootText_, rootLabel_);
    if (!doc) return false;
    const json& root = doc->root;
    // The order of the tests matters here and below: contains() needs an object to find anything,
    // and operator[] on a const json must not be given an absent key.
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array())
        return fail(*doc, "", "", "a scene file is an object with a list \"objects\"");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects")
            return fail(*doc, "/" + it.key(), "", "unknown member \"" + it.key() + "\"");
    // With an empty parent path, a top object named "Car" gets the path "/Car" in messages.
    if (!buildObjects(*doc, root["objects"], "/objects", nullptr, "")) return false;
    return fillAll();
}

// Builds one prefab, under parent when given. The returned root is still held, so the caller can
// place it before calling activate().
GameObject* SceneBuild::runPrefab(Transform* parent) {
    try {
        return buildPrefab(parent);
    } catch (const nlohmann::json::exception& e) {
        if (error_.empty()) error_ = rootLabel_ + ": " + e.what();
        return nullptr;
    }
}

GameObject* SceneBuild::buildPrefab(Transform* parent) {
    Doc* doc = parse(rootText_, rootLabel_);
    if (!doc) return nullptr;
    // The chain starts with this prefab itself, so a nested use that leads back to it is caught.
    prefabChain_ = {chainName(rootLabel_)};
    const json& root = doc->root;
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array() ||
        root["objects"].size() != 1) {
        fail(*doc, "", "",
             "a prefab file is an object with a list \"objects\" of exactly one object");
        return nullptr;
    }
    GameObject* parentObject = parent ? &parent->gameObject() : nullptr;
    GameObject* g = buildObject(*doc, root["objects"][0], "/objects/0", parentObject, "");
    if (!g) return nullptr;
    // Must be set before fillAll(), whose resolve() looks up this file's references from this
    // root.
    doc->prefabRoot = g;
    doc->prefabRootName = g->name();
    if (!fillAll()) return nullptr;
    return g;
}

bool SceneBuild::buildObjects(Doc& doc, const json& list, const std::string& pointer,
                              GameObject* parent, const std::string& parentPath) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!buildObject(doc, list[i], pointer + "/" + std::to_string(i), parent, parentPath))
            return false;
    return true;
}

// Creates one object with its components, then its children through buildObjects, which calls back
// here. pointer locates the entry in the file for line numbers, while path names the object for
// the reader of a message. On a fault it returns nullptr and leaves the unfinished object in the
// scene.
GameObject* SceneBuild::buildObject(Doc& doc, const json& data, const std::string& pointer,
                                    GameObject* parent, const std::string& parentPath) {
    if (!data.is_object()) {
        fail(doc, pointer, parentPath, "an object entry must be { ... }");
        return nullptr;
    }
    if (data.contains("prefab")) return buildPrefabInstance(doc, data, pointer, parent, parentPath);
    if (data.contains("name") && !data["name"].is_string()) {
        fail(doc, pointer + "/name", parentPath, "\"name\" must be a text");
        return nullptr;
    }
    std::string name = data.value("name", std::string("GameObject"));
    std::string path = parentPath + "/" + name;
    GameObject& g = scene_.createObject(name);
    // Held at once, before parent, fields and components are set, because a held object runs no
    // callback.
    g.setHeld(true);
    if (parent) g.transform().setParent(&parent->transform(), false);
    // Top means that nothing above the object was made by this build: it has no parent, or its
    // parent was in the scene before, as the one given to runPrefab() may be. Only top objects
    // enter roots_, the list that activate() and discard() work through.
    bool top = !parent || !parentBuilt(parent);
    if (top) roots_.push_back(&g);
    if (!applyObjectFields(doc, g, data, pointer, path, false)) return nullptr;

    if (data.contains("components")) {
        const json& comps = data["components"];
        if (!comps.is_array()) {
            fail(doc, pointer + "/components", path, "\"components\" must be a list");
            return nullptr;
        }
        for (std::size_t i = 0; i < comps.size(); ++i) {
            std::string cp = pointer + "/components/" + std::to_string(i);
            const json& c = comps[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                fail(doc, cp, path, "a component needs a \"type\"");
                return nullptr;
            }
            std::string type = c["type"].get<std::string>();
            // The object already has its Transform, so an entry of that type fills the existing
            // one instead of adding another.
            Component* component = type == "Transform" ? &g.transform() : g.addComponent(type);
            if (!component) {
                fail(doc, cp + "/type", path, "unknown component type \"" + type + "\"");
                return nullptr;
            }
            // Only queued, since its references may name objects that are not created yet. The
            // pointer to c stays good because the Doc's JSON is not changed after parsing.
            fills_.push_back(Fill{component, &c, cp, path, &doc});
        }
    }
    if (data.contains("children")) {
        const json& kids = data["children"];
        if (!kids.is_array()) {
            fail(doc, pointer + "/children", path, "\"children\" must be a list");
            return nullptr;
        }
        if (!buildObjects(doc, kids, pointer + "/children", &g, path)) return nullptr;
    }
    if (!top) g.setHeld(false);  // the top objects of the build stay held until activate()
    return &g;
}

// Sets only the members that are present; absent ones leave the object as it is. A prefab's root
// goes through here twice, first with the data of its own file and then with those of the use, so
// the use wins.
bool SceneBuild::applyObjectFields(Doc& doc, GameObject& g, const json& data,
                                   const std::string& pointer, const std::string& path,
                                   bool isPrefabUse) {
    // The set for a prefab use lacks "children": a use can change the prefab's objects but not add
    // any.
    const auto& allowed = isPrefabUse ? kPrefabUseKeys : kObjectKeys;
    for (auto it = data.begin(); it != data.end(); ++it)
        if (!allowed.count(it.key()))
            return fail(doc, pointer + "/" + it.key(), path, "unknown member \"" + it.key() + "\"");
    if (data.contains("name")) {
        if (!data["name"].is_string())
            return fail(doc, pointer + "/name", path, "\"name\" must be a text");
        g.setName(data["name"].get<std::string>());
    }
    if (data.contains("tag")) {
        if (!data["tag"].is_string())
            return fail(doc, pointer + "/tag", path, "\"tag\" must be a text");
        g.setTag(data["tag"].get<std::string>());
    }
    if (data.contains("layer")) {
        // An unsigned number beyond the int64_t range turns negative when read, as
        // 18446744073709551615 becomes -1, and so fails the first comparison.
        const json& l = data["layer"];
        // Compared as 64-bit numbers: as an int, 4294967301 would be layer 5.
        if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
            return fail(doc, pointer + "/layer", path, "\"layer\" must be a whole number 0..31");
        g.setLayer(l.get<int>());
    }
    if (data.contains("active")) {
        if (!data["active"].is_boolean())
            return fail(doc, pointer + "/active", path, "\"active\" must be true or false");
        // Held objects run no callback, so setting the flag now only records it.
        g.setActive(data["active"].get<bool>());
    }
    Vector3 v;
    if (data.contains("position")) {
        if (!readPose(data["position"], kPosition, v))
            return fail(doc, pointer + "/position", path, kPosition.rule);
        g.transform().setLocalPosition(v);
    }
    if (data.contains("rotation")) {
        if (!readPose(data["rotation"], kRotation, v))
            return fail(doc, pointer + "/rotation", path, kRotation.rule);
        g.transform().setLocalRotation(Quaternion::Euler(v));
    }
    if (data.contains("scale")) {
        if (!readPose(data["scale"], kScale, v))
            return fail(doc, pointer + "/scale", path, kScale.rule);
        g.transform().setLocalScale(v);
    }
    return true;
}

// Expands one prefab use: reads and parses the file, builds its root under parent, then lays the
// use's own members over it. Faults in the use are reported against doc, those in the prefab's
// content against prefabDoc, so each message points into the right file. The file is read and
// parsed again for each use.
GameObject* SceneBuild::buildPrefabInstance(Doc& doc, const json& data, const std::string& pointer,
                                            GameObject* parent, const std::string& parentPath) {
    const json& file = data["prefab"];
    if (!file.is_string()) {
        fail(doc, pointer + "/prefab", parentPath, "\"prefab\" must be a path under content/");
        return nullptr;
    }
    const std::string link = chainName(file.get<std::string>());
    // Without this test, a prefab that leads back to itself would be expanded without end. When
    // a.json uses b.json and that uses a.json, the message shows "a.json > b.json > a.json".
    if (std::find(prefabChain_.begin(), prefabChain_.end(), link) != prefabChain_.end()) {
        std::string chain;
        for (const std::string& included : prefabChain_) chain += included + " > ";
        fail(doc, pointer + "/prefab", parentPath,
             "prefab " + file.get<std::string>() + " includes itself (" + chain + link + ")");
        return nullptr;
    }
    std::string reason;
    auto text = Resources::readText(file.get<std::string>(), &reason);
    if (!text) {
        fail(doc, pointer + "/prefab", parentPath,
             "prefab " + file.get<std::string>() + " " + reason);
        return nullptr;
    }
    Doc* prefabDoc = parse(*text, file.get<std::string>());
    if (!prefabDoc) return nullptr;
    const json& root = prefabDoc->root;
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array() ||
        root["objects"].size() != 1) {
        fail(*prefabDoc, "", "",
             "a prefab file is an object with a list \"objects\" of exactly one object");
        return nullptr;
    }
    // On the chain only while its content is being built, so the same prefab may be used twice
    // side by side but not inside itself. It is popped before the result is tested, which keeps
    // the chain right on failure too.
    prefabChain_.push_back(link);
    GameObject* g = buildObject(*prefabDoc, root["objects"][0], "/objects/0", parent, parentPath);
    prefabChain_.pop_back();
    if (!g) return nullptr;
    prefabDoc->prefabRoot = g;
    // Saved before the use can rename the root, because references inside the prefab's file still
    // start with the name given there.
    prefabDoc->prefabRootName = g->name();
    // A root that is not a top object was released at the end of buildObject. It is held again
    // while the use's members are set and then put back as it was, so a top object stays held for
    // activate().
    bool wasHeld = g->held();
    g->setHeld(true);
    // The instance's path is under the name the use gives it.
    const bool renamed = data.contains("name") && data["name"].is_string();
    std::string path = parentPath + "/" + (renamed ? data["name"].get<std::string>() : g->name());
    bool ok = applyObjectFields(doc, *g, data, pointer, path, true) &&
              (!data.contains("components") ||
               overrideComponents(doc, *g, data["components"], pointer + "/components", path));
    g->setHeld(wasHeld);
    return ok ? g : nullptr;
}

// Adds no component; it finds those the instance already has and queues a further fill for each.
// Fields the use does not mention therefore keep the prefab's values.
bool SceneBuild::overrideComponents(Doc& doc, GameObject& root, const json& list,
                                    const std::string& pointer, const std::string& path) {
    if (!list.is_array()) return fail(doc, pointer, path, "\"components\" must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string cp = pointer + "/" + std::to_string(i);
        const json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return fail(doc, cp, path, "a component needs a \"type\"");
        std::string type = c["type"].get<std::string>();
        // "object": a path below the prefab's root, to set fields of an object inside it.
        GameObject* owner = &root;
        std::string where = "the prefab's root";
        if (c.contains("object")) {
            const json& object = c["object"];
            // An empty path is refused, as the root is chosen by leaving "object" out.
            Transform* inside = object.is_string() && !object.get<std::string>().empty()
                                    ? root.transform().find(object.get<std::string>())
                                    : nullptr;
            if (!inside)
                return fail(doc, cp + "/object", path,
                            "\"object\" must name an object inside the prefab, as a path below "
                            "its root");
            owner = &inside->gameObject();
            where = "the prefab's " + object.get<std::string>();
        }
        Component* target = nullptr;
        // When the owner has several components of this type, the first one is taken.
        for (const auto& owned : owner->components())
            if (owned->typeName() == type) {
                target = owned.get();
                break;
            }
        if (!target)
            return fail(doc, cp + "/type", path, where + " has no " + type + " to set fields of");
        // Filled after the prefab's own values, so these win; paths are the scene's.
        fills_.push_back(Fill{target, &c, cp, path, &doc, true});
    }
    return true;
}

// Climbs from parent itself to the top of the hierarchy, looking for a member of roots_. Objects
// of this build hang under one of those, so finding none means that parent was there before the
// build.
bool SceneBuild::parentBuilt(const GameObject* parent) const {
    for (const Transform* t = &parent->transform(); t; t = t->parent())
        for (GameObject* r : roots_)
            if (&t->gameObject() == r) return true;
    return false;
}

// Splits "/Car/Body/Door" into the first name "Car" and the rest "Body/Door"; the leading slash is
// optional. The first name picks a root and the rest is searched below it. Gives nullptr when
// either part finds nothing.
GameObject* SceneBuild::resolve(const Doc& doc, std::string_view path) const {
    if (path.starts_with('/')) path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* root = nullptr;
    // References in a prefab's file see only their own instance, so two instances of one prefab do
    // not pick up each other's objects. Those in a scene file start from the scene's root objects,
    // where the first of equal names wins.
    if (doc.prefabRoot) {
        if (first == doc.prefabRootName) root = doc.prefabRoot;
    } else {
        for (GameObject* g : scene_.rootObjects())
            if (g->name() == first) {
                root = g;
                break;
            }
    }
    // A path of one name, such as "/Car", means the root itself.
    if (!root || rest.empty()) return root;
    Transform* t = root->transform().find(rest);
    return t ? &t->gameObject() : nullptr;
}

// Second pass, to be run when the whole tree stands and prefabRoot is set in each prefab's Doc. It
// keeps the order of the queue, which is what lets a prefab use overwrite the prefab's values. It
// stops at the first fault, leaving later components unfilled.
bool SceneBuild::fillAll() {
    for (Fill& f : fills_) {
        // These keys are handled by the build, not by the component, so finish() must not report
        // them as unknown. "object" joins them only for a prefab use; elsewhere it has to be a
        // real field of the component.
        std::set<std::string> notFields = {"type", "enabled"};
        if (f.prefabOverride) notFields.insert("object");
        JsonFieldReader reader(
            *f.data, f.pointer,
            [this, doc = f.doc](std::string_view p) { return resolve(*doc, p); }, notFields);
        // reflect() offers the component's fields to the reader one by one. Only afterwards can
        // finish() tell which keys no field has claimed, so ok() is asked after both.
        f.component->reflect(reader);
        reader.finish();
        const std::string type = (*f.data)["type"].get<std::string>();
        if (!reader.ok())
            return fail(*f.doc, reader.problemPointer(), f.objectPath,
                        "component " + type + ": field \"" + reader.problemField() +
                            "\": " + reader.problem());
        // A component can start disabled: "enabled": false.
        if (f.data->contains("enabled")) {
            const json& enabled = (*f.data)["enabled"];
            if (!enabled.is_boolean())
                return fail(*f.doc, f.pointer + "/enabled", f.objectPath,
                            "component " + type + ": \"enabled\" must be true or false");
            f.component->setEnabled(enabled.get<bool>());
        }
    }
    fills_.clear();
    return true;
}

// Two loops, so that all top objects are released before the first is activated and its callbacks
// can run. alive() passes over a top object that was destroyed in the meantime.
void SceneBuild::activate() {
    for (GameObject* g : roots_) g->setHeld(false);
    for (GameObject* g : roots_)
        if (g->alive()) g->activateHierarchy();
}

// Takes back what the build made, whether it failed or was only a check. Objects that were in the
// scene before are not in roots_ and are not killed here. removeDead() then clears the killed ones
// at once.
void SceneBuild::discard() {
    for (GameObject* g : roots_) g->killForDestruction();
    scene_.removeDead();
}

}  // namespace eng

// The model files in content/models: each is glTF binary that a loader can read, names the nodes
// the game moves under the parents it expects, keeps to its triangle budget, and a bike's wheels
// sit where the physics puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/state/world_scale.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Vec3 = std::array<double, 3>;

const fs::path kModels = fs::path(TIDEJUMP_SOURCE_DIR) / "content" / "models";

/// The bike's wheel radius and the distance between its axles, in world units
/// (content/prefabs/bike.json: the wheels' Radius and the front axle under the handlebar).
constexpr double kWheelRadius = 1.2;
constexpr double kWheelbase = 5.76;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, lowest first, by starting at the highest and shifting: 02 01 00 00 gives
// 0x0102, or 258. The cast to unsigned char keeps bytes from 0x80 up from being sign-extended over
// the others. The caller makes sure that four bytes are there.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

/// The JSON chunk of a glTF binary file, or why the bytes are not one.
struct Glb {
    json doc;
    // Empty exactly when doc holds a document that passed the checks in parseGlb.
    std::string error;
};

Glb parseGlb(const std::string& bytes) {
    // 28 is the 12-byte file header plus two 8-byte chunk headers. This check comes first because
    // the fixed offsets read below, up to byte 19, rely on it.
    if (bytes.size() < 28) return {{}, "shorter than a header and a chunk"};
    if (bytes.compare(0, 4, "glTF") != 0) return {{}, "no glTF magic"};
    if (le32(bytes, 4) != 2) return {{}, "not version 2"};
    if (le32(bytes, 8) != bytes.size()) return {{}, "its length field is not its size"};
    const std::uint32_t jsonLength = le32(bytes, 12);
    // The length is widened before the sum so that a huge value can't wrap round and pass. With a
    // JSON length of 100 the second chunk starts at 120, and the file must have at least 128
    // bytes.
    if (bytes.compare(16, 4, "JSON") != 0 || 20 + std::size_t{jsonLength} + 8 > bytes.size())
        return {{}, "the first chunk is not JSON followed by another chunk"};
    const std::size_t binAt = 20 + jsonLength;
    // The chunk type ends in a zero byte, so the string is built with its length; a plain literal
    // would stop after three characters and never match.
    if (bytes.compare(binAt + 4, 4, std::string("BIN\0", 4)) != 0)
        return {{}, "no binary chunk after the JSON"};
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into an error text.
    json doc = json::parse(bytes.substr(20, jsonLength), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return {{}, "the JSON chunk does not parse"};
    if (doc.value("/asset/version"_json_pointer, "") != "2.0") return {{}, "no asset version 2.0"};
    // The chunk may be longer than the buffer, as glTF pads chunks to a multiple of four bytes,
    // but not shorter.
    if (!doc.contains("buffers") || doc["buffers"].empty() ||
        doc["buffers"][0].value("byteLength", std::size_t{0}) > le32(bytes, binAt))
        return {{}, "its buffer is longer than the binary chunk"};
    return {std::move(doc), ""};
}

/// What a model must hold: named nodes, each under the parent named beside it ("" for any).
struct ModelRule {
    std::string prefix;
    std::vector<std::pair<std::string, std::string>> nodes;
    int maxTriangles;
};

const std::vector<ModelRule>& rules() {
    static const std::vector<ModelRule> table = {
        {"bike_",
         {{"Body", ""},
          {"WheelRear", "Body"},
          {"Swingarm", "Body"},
          {"Fork", "Body"},
          {"Handlebar", "Fork"},
          {"WheelFront", "Fork"},
          {"GripL", "Handlebar"},
          {"GripR", "Handlebar"},
          {"FootPegL", "Body"},
          {"FootPegR", "Body"},
          {"RiderSeat", "Body"},
          {"Exhaust1", "Body"},
          {"Exhaust2", "Body"},
          {"BrakeLight", "Body"},
          {"Headlight", "Fork"}},
         15000},
        {"rider",
         {{"Hips", "Rider"},
          {"Spine", "Hips"},
          {"Head", "Spine"},
          {"UpperArm.L", "Spine"},
          {"LowerArm.L", "UpperArm.L"},
          {"Hand.L", "LowerArm.L"},
          {"UpperArm.R", "Spine"},
          {"LowerArm.R", "UpperArm.R"},
          {"Hand.R", "LowerArm.R"},
          {"Thigh.L", "Hips"},
          {"Shin.L", "Thigh.L"},
          {"Foot.L", "Shin.L"},
          {"Thigh.R", "Hips"},
          {"Shin.R", "Thigh.R"},
          {"Foot.R", "Shin.R"}},
         8000},
        {"helicopter_fan", {{"Mast", ""}, {"Blades", "Mast"}}, 2000},
    };
    return table;
}

// Matches the start of the file name, and the first rule that fits wins. The pointer goes into the
// static table, so it stays valid; null means that no rule names the file.
const ModelRule* ruleFor(const std::string& file) {
    for (const ModelRule& r : rules())
        if (file.rfind(r.prefix, 0) == 0) return &r;
    return nullptr;
}

std::vector<fs::path> modelFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kModels))
        if (entry.path().extension() == ".glb") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the tests visit the files in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

/// Node names with their parents' names ("" for a root).
std::map<std::string, std::string> parents(const json& doc) {
    std::map<std::string, std::string> out;
    const json& nodes = doc["nodes"];
    for (const json& n : nodes) out[n.value("name", "")] = "";
    // Children are indexes into the node array. This needs a second pass: a child listed after its
    // parent would otherwise be reset to "" when its own turn came in the loop above.
    for (const json& n : nodes)
        for (const json& c : n.value("children", json::array()))
            out[nodes.at(c.get<std::size_t>()).value("name", "")] = n.value("name", "");
    return out;
}

// Counts three indices as one triangle, so the primitives must be indexed triangle lists; one
// without indices makes at() throw. A mesh counts once, however many nodes use it.
int triangles(const json& doc) {
    int count = 0;
    for (const json& mesh : doc.value("meshes", json::array()))
        for (const json& p : mesh["primitives"])
            count +=
                doc["accessors"].at(p.at("indices").get<std::size_t>())["count"].get<int>() / 3;
    return count;
}

const json* nodeNamed(const json& doc, const std::string& name) {
    for (const json& n : doc["nodes"])
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

// Rotates v by a unit quaternion stored as x, y, z, w. With u as its x, y, z part, t is 2(u × v)
// and the result is v + w·t + u × t. A quarter turn about Y, (0, 0.707, 0, 0.707), takes (0, 0, 1)
// to t = (1.414, 0, 0) and then to (1, 0, 0).
Vec3 rotate(const json& q, const Vec3& v) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const Vec3 t = {2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]),
                    2 * (x * v[1] - y * v[0])};
    return {v[0] + w * t[0] + y * t[2] - z * t[1], v[1] + w * t[1] + z * t[0] - x * t[2],
            v[2] + w * t[2] + x * t[1] - y * t[0]};
}

/// A node's origin in the model's space (the files put no scale on nodes).
Vec3 origin(const json& doc, const std::string& name) {
    const auto tree = parents(doc);
    Vec3 p = {0, 0, 0};
    // Climbs from the node to its root, taking the point into each parent's space: rotation first,
    // then translation, as glTF orders them. A node at (0, 0, 2) under an unrotated parent at (0,
    // 1, 0) ends at (0, 1, 2). The name must exist, and its ancestors need names, since "" ends
    // the climb.
    for (std::string at = name; !at.empty(); at = tree.at(at)) {
        const json& n = *nodeNamed(doc, at);
        if (n.contains("rotation")) p = rotate(n["rotation"], p);
        if (n.contains("translation"))
            for (int i = 0; i < 3; ++i) p[i] += n["translation"][i].get<double>();
    }
    return p;
}

/// The height of a node's mesh (its extent along the node's own Y), metres.
double meshHeight(const json& doc, const std::string& name) {
    const json& mesh = doc["meshes"].at(nodeNamed(doc, name)->at("mesh").get<std::size_t>());
    // The limits start inside out so that the first primitive sets both. glTF requires min and max
    // on position accessors, so the vertices themselves need not be read.
    double lo = 1e9, hi = -1e9;
    for (const json& p : mesh["primitives"]) {
        const json& a = doc["accessors"].at(p["attributes"]["POSITION"].get<std::size_t>());
        lo = std::min(lo, a["min"][1].get<double>());
        hi = std::max(hi, a["max"][1].get<double>());
    }
    return hi - lo;
}

TEST(ModelFiles, EveryModelIsGltfBinaryWithItsNodesWithinItsBudget) {
    const auto files = modelFiles();
    // Without this, an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty()) << "no .glb in " << kModels;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        const Glb glb = parseGlb(readFile(path));
        ASSERT_EQ(glb.error, "");
        const ModelRule* rule = ruleFor(path.filename().string());
        // A model without a rule has no required nodes, but still a budget of 2000 triangles.
        const int budget = rule ? rule->maxTriangles : 2000;
        EXPECT_GT(triangles(glb.doc), 0);
        EXPECT_LE(triangles(glb.doc), budget);
        static const std::vector<std::pair<std::string, std::string>> none;
        const auto tree = parents(glb.doc);
        for (const auto& [node, parent] : rule ? rule->nodes : none) {
            ASSERT_TRUE(tree.count(node)) << "no node " << node;
            if (!parent.empty()) {
                EXPECT_EQ(tree.at(node), parent) << "the parent of " << node;
            }
        }
    }
}

TEST(ModelFiles, BikeWheelsSitWhereThePhysicsPutsThem) {
    int bikes = 0;
    for (const fs::path& path : modelFiles()) {
        if (path.filename().string().rfind("bike_", 0) != 0) continue;
        SCOPED_TRACE(path.filename().string());
        ++bikes;
        const json doc = parseGlb(readFile(path)).doc;
        const Vec3 front = origin(doc, "WheelFront"), rear = origin(doc, "WheelRear");
        // The constants above are in world units and the files in metres, so both expected lengths
        // are divided by this.
        const double metre = WorldScale::UnitsPerMetre;
        EXPECT_NEAR(std::hypot(front[0] - rear[0], front[1] - rear[1], front[2] - rear[2]),
                    kWheelbase / metre, 0.005);
        EXPECT_NEAR(front[1], rear[1], 0.005) << "the axles at one height";
        EXPECT_GT(front[2], rear[2]) << "the front wheel ahead (+Z)";
        for (const char* wheel : {"WheelFront", "WheelRear"})
            EXPECT_NEAR(meshHeight(doc, wheel), 2 * kWheelRadius / metre, 0.005) << wheel;
    }
    // Guards against a loop that skipped the files and so checked too little.
    EXPECT_GE(bikes, 2) << "the standard and the sprint bike at least";
}

TEST(ModelFiles, DamagedFilesAreRefused) {
    const std::string good = readFile(kModels / "bike_standard.glb");
    ASSERT_EQ(parseGlb(good).error, "");
    // Each entry trips a different check of parseGlb. Byte 4 is the low byte of the version, byte
    // 20 the first of the JSON text, where '#' can't start a value; halving the file leaves its
    // length field too large, and the empty one must be refused before any offset is read.
    const std::vector<std::pair<const char*, std::function<void(std::string&)>>> damage = {
        {"magic", [](std::string& b) { b[0] = 'X'; }},
        {"version", [](std::string& b) { b[4] = 1; }},
        {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
        {"json", [](std::string& b) { b[20] = '#'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& [what, spoil] : damage) {
        std::string bytes = good;
        spoil(bytes);
        EXPECT_NE(parseGlb(bytes).error, "") << what;
    }
}

}  // namespace

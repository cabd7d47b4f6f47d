/*
 * Turns the bytes of a glTF binary file into a Model. read() loads the file and passes it to
 * fromBytes(), which lets tinygltf parse it and then runs a Reader over the result. The Reader
 * walks the node tree from its roots; a mesh that a node shows becomes parts with materials,
 * merged where their looks agree, and the node keeps the indices of those parts. Positions,
 * normals and node transforms are all mirrored in x, so these conversions and the swap of triangle
 * corners must change together.
 */
#include "engine/render/gltf_reader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <tuple>

#include "engine/platform/resources.h"
#include "engine/render/mesh_optimizer.h"
#include "engine/render/model.h"

namespace eng {

namespace {

// The most elements one accessor may have, 4,194,304, for indices as well as vertices. It bounds
// what floats() and indices() allocate and keeps an accepted vertex index well within an int.
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;

// The game's axes are glTF's with x mirrored.
Vector3 mirrored(const float* v) { return {-v[0], v[1], v[2]}; }

// Gives S * M * S, where S mirrors x, so that the matrix acts on points already converted by
// mirrored(). Entries with exactly one of row and column equal to 0 change sign: m[0] is mirrored
// twice and stays, while m[12], the x translation, is negated.
Matrix4x4 mirroredMatrix(const Matrix4x4& m) {
    Matrix4x4 out = m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if ((c == 0) != (r == 0)) out.m[c * 4 + r] = -m.m[c * 4 + r];
    return out;
}

// A node with a full matrix uses it alone; otherwise translation, rotation and scale are converted
// one by one, and a missing rotation or scale keeps its identity value.
Matrix4x4 nodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4x4 m;
        for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(node.matrix[i]);
        return mirroredMatrix(m);
    }
    Vector3 t, s = Vector3::one();
    Quaternion q = Quaternion::identity();
    if (node.translation.size() == 3)
        t = {-static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    // Mirroring x keeps turns about x but reverses those about y and z. A quarter turn about y,
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
    if (node.rotation.size() == 4)
        q = {static_cast<float>(node.rotation[0]), -static_cast<float>(node.rotation[1]),
             -static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
             static_cast<float>(node.scale[2])};
    return Matrix4x4::TRS(t, q, s);
}

// Reads glTF's buffers and turns them into meshes and materials; every index and length in
// the file is checked before it is followed.
class Reader {
  public:
    Reader(const tinygltf::Model& gltf, Model& model) : gltf_(gltf), model_(model) {}

    // On false the model may already hold some nodes and parts, so the caller must discard it.
    bool run(std::string& error) {
        if (!readNodes(error)) return false;
        // readMesh() skips points, lines, strips and fans without an error, so a file holding
        // nothing else gets this far and is refused here.
        if (model_.parts().empty()) {
            error = "it holds no triangle mesh";
            return false;
        }
        return true;
    }

  private:
    template <class T>
    bool fail(std::string& error, T reason) {
        error = std::move(reason);
        return false;
    }

    // The nodes to start from: those of the default scene, or of scene 0 when the file names none.
    // If that scene is not there, the nodes that are nobody's child: when node 0 has child 1 and
    // node 2 stands alone, that gives 0 and 2.
    std::vector<int> roots() const {
        const int scene = gltf_.defaultScene >= 0 ? gltf_.defaultScene : 0;
        if (scene < static_cast<int>(gltf_.scenes.size())) return gltf_.scenes[scene].nodes;
        std::vector<bool> isChild(gltf_.nodes.size());
        for (const tinygltf::Node& n : gltf_.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(isChild.size())) isChild[c] = true;
        std::vector<int> out;
        for (std::size_t i = 0; i < isChild.size(); ++i)
            if (!isChild[i]) out.push_back(static_cast<int>(i));
        return out;
    }

    // Walks the tree depth first with its own stack, so deep nesting costs no recursion. A node is
    // added before its children are pushed, so a parent is either -1, for a root, or the index of
    // a node already in the model.
    bool readNodes(std::string& error) {
        std::vector<std::pair<int, int>> pending;  // (glTF node, parent in the model)
        for (int root : roots()) pending.emplace_back(root, -1);
        std::set<int> seen;
        while (!pending.empty()) {
            auto [index, parent] = pending.back();
            pending.pop_back();
            if (index < 0 || index >= static_cast<int>(gltf_.nodes.size()))
                return fail(error, "a node refers to node " + std::to_string(index) +
                                       ", which is not there");
            // This also ends a cycle: a node below itself is met again here, where the walk would
            // otherwise never finish.
            if (!seen.insert(index).second)
                return fail(error, "node " + std::to_string(index) + " hangs in two places");
            const tinygltf::Node& node = gltf_.nodes[index];
            Model::Node out;
            out.name = node.name;
            out.parent = parent;
            out.local = nodeMatrix(node);
            if (node.mesh >= 0 && !partsOfMesh(node.mesh, out.parts, error)) return false;
            int added = model_.addNode(std::move(out));
            // The last entry pushed is popped first, so children go on in reverse to be added in
            // the file's order: of children 4, 5 and 6, node 4 comes first with its whole subtree.
            for (auto c = node.children.rbegin(); c != node.children.rend(); ++c)
                pending.emplace_back(*c, added);
        }
        return true;
    }

    // A mesh that several nodes show is read once.
    bool partsOfMesh(int index, std::vector<int>& parts, std::string& error) {
        if (auto known = partsByMesh_.find(index); known != partsByMesh_.end()) {
            parts = known->second;
            return true;
        }
        if (!readMesh(index, parts, error)) return false;
        partsByMesh_[index] = parts;
        return true;
    }

    // Expects an index that is not negative, which readNodes() checks. Parts reach the model only
    // after every primitive is read, because mergedByLook() needs them all at once.
    bool readMesh(int index, std::vector<int>& parts, std::string& error) {
        if (index >= static_cast<int>(gltf_.meshes.size()))
            return fail(error,
                        "a node refers to mesh " + std::to_string(index) + ", which is not there");
        const tinygltf::Mesh& mesh = gltf_.meshes[index];
        std::vector<Model::Part> read;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            // glTF takes a primitive without a mode as triangles, and -1 is tinygltf's unset mode.
            // Other modes are left out without failing the mesh.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
            Model::Part part;
            part.mesh = std::make_shared<Mesh>();
            if (!readPrimitive(primitive, *part.mesh, error)) {
                error = "mesh '" + mesh.name + "': " + error;
                return false;
            }
            part.material = materialOf(primitive.material);
            read.push_back(std::move(part));
        }
        for (Model::Part& part : mergedByLook(std::move(read))) {
            // Reordering has to follow merging, since merged() builds new triangle lists.
            MeshOptimizer::reorderForDrawing(*part.mesh);
            parts.push_back(model_.addPart(std::move(part)));
        }
        return true;
    }

    // Parts that differ only in colour, and a little in roughness, drawn in one go: their
    // colours go into the vertices. Glowing or see-through parts keep their own material.
    static std::vector<Model::Part> mergedByLook(std::vector<Model::Part> parts) {
        // What must agree for parts to become one. Roughness is compared in quarter steps: 0.5 and
        // 0.6 both give 2 and may merge, while 0.65 gives lround(2.6) = 3 and stays apart.
        auto key = [](const Material& m) {
            // Emission's alpha is left out because materialOf() sets it to 1 even for a black
            // emissive factor.
            const bool own = m.blended() || m.emission.r + m.emission.g + m.emission.b > 0;
            return std::make_tuple(own, m.texture.get(), m.normalMap.get(), m.doubleSided,
                                   static_cast<int>(std::lround(m.roughness * 4)));
        };
        std::vector<Model::Part> out;
        std::vector<bool> used(parts.size());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (used[i]) continue;
            std::vector<const Model::Part*> group{&parts[i]};
            // A part that keeps its own material looks for no partners, and as that flag is in the
            // key, no other part picks it up either.
            if (!std::get<0>(key(parts[i].material)))
                for (std::size_t j = i + 1; j < parts.size(); ++j)
                    if (!used[j] && key(parts[j].material) == key(parts[i].material)) {
                        group.push_back(&parts[j]);
                        used[j] = true;
                    }
            // A group takes the place of its first member, so the output keeps the order of first
            // appearance. A part on its own is moved through with its material colour untouched.
            out.push_back(group.size() == 1 ? std::move(parts[i]) : merged(group));
        }
        return out;
    }

    // Joins the group into one mesh. The per-vertex arrays must end equally long, so each part
    // adds one entry per vertex to each, with a filler where its mesh has no coordinates or
    // colours. Normals need none: readPrimitive() computes them when the file has none.
    static Model::Part merged(const std::vector<const Model::Part*>& group) {
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<int> triangles;
        float roughness = 0;
        for (const Model::Part* part : group) {
            const Mesh& mesh = *part->mesh;
            const int first = static_cast<int>(vertices.size());
            // Indices count from the start of their own mesh, so they move up by the vertices
            // already there: after a part of 24 vertices, index 3 becomes 27.
            for (int t : mesh.triangles()) triangles.push_back(first + t);
            vertices.insert(vertices.end(), mesh.vertices().begin(), mesh.vertices().end());
            normals.insert(normals.end(), mesh.normals().begin(), mesh.normals().end());
            // This part's vertices are already appended, so resizing to their number adds exactly
            // the coordinates it lacks.
            if (mesh.uv().empty())
                uv.resize(vertices.size());
            else
                uv.insert(uv.end(), mesh.uv().begin(), mesh.uv().end());
            // The material colour is multiplied into the vertices: a tint of 0.5 on a vertex red
            // of 0.8 gives 0.4.
            const Color tint = part->material.color;
            for (int v = 0; v < mesh.vertexCount(); ++v) {
                const Color c = mesh.colors().empty() ? Color::white() : mesh.colors()[v];
                colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            }
            // Adds up to the plain average over the parts, whatever their sizes: 0.5 and 0.6 give
            // 0.55.
            roughness += part->material.roughness / static_cast<float>(group.size());
        }
        Model::Part out{std::make_shared<Mesh>(), group.front()->material};
        // The tints now sit in the vertices; keeping the first part's colour here would apply it a
        // second time.
        out.material.color = Color::white();
        out.material.roughness = roughness;
        out.mesh->setVertices(std::move(vertices));
        out.mesh->setNormals(std::move(normals));
        out.mesh->setUv(std::move(uv));
        out.mesh->setColors(std::move(colors));
        out.mesh->setTriangles(std::move(triangles));
        return out;
    }

    // The accessor's elements as floats (components per element), or false when it is not
    // a float array of that shape or reaches past its buffer.
    bool floats(int accessorIndex, int components, std::vector<float>& out, std::string& error) {
        const tinygltf::Accessor* accessor = accessorAt(accessorIndex, error);
        if (!accessor) return false;
        if (accessor->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
            tinygltf::GetNumComponentsInType(accessor->type) != components)
            return fail(error, "accessor " + std::to_string(accessorIndex) + " is not " +
                                   std::to_string(components) + " floats per element");
        const std::size_t size = sizeof(float) * components;
        const unsigned char* data = bytesOf(*accessor, size, error);
        if (!data) return false;
        const std::size_t stride = strideOf(*accessor, size);
        out.resize(accessor->count * components);
        // Copied element by element, because a stride may leave other data in between and memcpy
        // does not need the source aligned for float.
        for (std::size_t i = 0; i < accessor->count; ++i)
            std::memcpy(&out[i * components], data + i * stride, size);
        return true;
    }

    bool indices(int accessorIndex, std::size_t vertexCount, std::vector<int>& out,
                 std::string& error) {
        const tinygltf::Accessor* accessor = accessorAt(accessorIndex, error);
        if (!accessor) return false;
        const int type = accessor->componentType;
        // 0 marks a component type that cannot be an index, such as float or a signed integer.
        const std::size_t size = type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE    ? 1
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ? 2
                                 : type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT   ? 4
                                                                                  : 0;
        if (size == 0 || accessor->type != TINYGLTF_TYPE_SCALAR)
            return fail(error, "its indices are not unsigned integers");
        const unsigned char* data = bytesOf(*accessor, size, error);
        if (!data) return false;
        const std::size_t stride = strideOf(*accessor, size);
        out.resize(accessor->count);
        for (std::size_t i = 0; i < accessor->count; ++i) {
            std::uint32_t v = 0;
            const unsigned char* p = data + i * stride;
            if (size == 1) v = *p;
            // glTF stores the low byte first: the bytes 0x2C 0x01 give 44 + 256 = 300.
            if (size == 2) v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
            if (size == 4) std::memcpy(&v, p, 4);
            if (v >= vertexCount)
                return fail(error, "index " + std::to_string(v) + " is past its " +
                                       std::to_string(vertexCount) + " vertices");
            out[i] = static_cast<int>(v);
        }
        return true;
    }

    // Accessors are reached only through here, so floats() and indices() share the range, sparse
    // and length checks. The pointer belongs to gltf_.
    const tinygltf::Accessor* accessorAt(int index, std::string& error) {
        if (index < 0 || index >= static_cast<int>(gltf_.accessors.size())) {
            error = "accessor " + std::to_string(index) + " is not there";
            return nullptr;
        }
        const tinygltf::Accessor& accessor = gltf_.accessors[index];
        // A sparse accessor keeps replacement values elsewhere; reading its plain buffer alone
        // would give wrong data.
        if (accessor.sparse.isSparse) {
            error = "sparse accessors are not read";
            return nullptr;
        }
        if (accessor.count > kMaxVertices) {
            error = "accessor " + std::to_string(index) + " is too long";
            return nullptr;
        }
        return &accessor;
    }

    // A stride of 0 means elements packed without gaps. The accessor's buffer view must have been
    // checked first, so callers use this only after bytesOf() or its opening check.
    std::size_t strideOf(const tinygltf::Accessor& accessor, std::size_t elementSize) const {
        const std::size_t stride = gltf_.bufferViews[accessor.bufferView].byteStride;
        return stride ? stride : elementSize;
    }

    // The first element's bytes, when all of the accessor's elements lie inside its buffer.
    const unsigned char* bytesOf(const tinygltf::Accessor& accessor, std::size_t elementSize,
                                 std::string& error) {
        if (accessor.bufferView < 0 ||
            accessor.bufferView >= static_cast<int>(gltf_.bufferViews.size())) {
            error = "an accessor has no buffer view";
            return nullptr;
        }
        const tinygltf::BufferView& view = gltf_.bufferViews[accessor.bufferView];
        if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf_.buffers.size())) {
            error = "a buffer view has no buffer";
            return nullptr;
        }
        const std::size_t stride = strideOf(accessor, elementSize);
        // The last element needs no padding after it: three positions of 12 bytes at stride 16
        // span 16 * 2 + 12 = 44 bytes, not 48. A count of 0 is set apart because count - 1 would
        // wrap round.
        const std::size_t span =
            accessor.count == 0 ? 0 : stride * (accessor.count - 1) + elementSize;
        const std::size_t start = view.byteOffset + accessor.byteOffset;
        // The accessor must fit in its view and the view in its buffer. Each subtraction below
        // comes after the comparison that keeps it from wrapping; start is used only once all of
        // them have passed.
        const std::size_t bufferSize = gltf_.buffers[view.buffer].data.size();
        // Written so that no sum of sizes from the file can overflow.
        if (stride < elementSize || accessor.byteOffset > view.byteLength ||
            span > view.byteLength - accessor.byteOffset || view.byteOffset > bufferSize ||
            view.byteLength > bufferSize - view.byteOffset) {
            error = "an accessor reaches past the end of its buffer";
            return nullptr;
        }
        return gltf_.buffers[view.buffer].data.data() + start;
    }

    int attribute(const tinygltf::Primitive& primitive, const char* name) const {
        auto it = primitive.attributes.find(name);
        return it == primitive.attributes.end() ? -1 : it->second;
    }

    // The order matters: the positions give the vertex count that indices are checked against, and
    // normals can be computed only once vertices and triangles are set.
    bool readPrimitive(const tinygltf::Primitive& primitive, Mesh& mesh, std::string& error) {
        std::vector<float> values;
        const int position = attribute(primitive, "POSITION");
        if (position < 0) return fail(error, "a primitive has no positions");
        if (!floats(position, 3, values, error)) return false;
        const std::size_t count = values.size() / 3;
        std::vector<Vector3> vertices(count);
        for (std::size_t i = 0; i < count; ++i) vertices[i] = mirrored(&values[i * 3]);

        std::vector<int> triangles;
        if (primitive.indices >= 0) {
            if (!indices(primitive.indices, count, triangles, error)) return false;
        } else {
            // Without an index list, every three vertices in a row form a triangle; writing out 0,
            // 1, 2 and so on lets the code below handle both cases alike.
            triangles.resize(count);
            for (std::size_t i = 0; i < count; ++i) triangles[i] = static_cast<int>(i);
        }
        // Integer division drops an incomplete last triangle, so 7 indices become 6. The loop
        // below reads i + 2 and relies on this.
        triangles.resize(triangles.size() / 3 * 3);
        // Mirrored, a triangle looks the same on screen: still counter-clockwise, which is
        // the game's back.
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            std::swap(triangles[i + 1], triangles[i + 2]);
        mesh.setVertices(std::move(vertices));
        mesh.setTriangles(std::move(triangles));
        if (!readAttributes(primitive, count, mesh, error)) return false;
        // Normals from the file win; otherwise they are computed after the corners have been
        // swapped.
        if (mesh.normals().empty()) mesh.recalculateNormals();
        std::string problem = mesh.problem();
        if (!problem.empty()) return fail(error, problem);
        return true;
    }

    bool readAttributes(const tinygltf::Primitive& primitive, std::size_t count, Mesh& mesh,
                        std::string& error) {
        std::vector<float> values;
        auto sameLength = [&](int components) { return values.size() == count * components; };
        if (int normal = attribute(primitive, "NORMAL"); normal >= 0) {
            if (!floats(normal, 3, values, error)) return false;
            if (!sameLength(3)) return fail(error, "its normals and positions differ in number");
            std::vector<Vector3> normals(count);
            for (std::size_t i = 0; i < count; ++i) normals[i] = mirrored(&values[i * 3]);
            mesh.setNormals(std::move(normals));
        }
        if (int uv = attribute(primitive, "TEXCOORD_0"); uv >= 0) {
            if (!floats(uv, 2, values, error)) return false;
            if (!sameLength(2)) return fail(error, "its texture coordinates are too few");
            // glTF counts v from the image's top; the renderer from its bottom.
            std::vector<Vector2> uvs(count);
            for (std::size_t i = 0; i < count; ++i) uvs[i] = {values[i * 2], 1 - values[i * 2 + 1]};
            mesh.setUv(std::move(uvs));
        }
        if (int color = attribute(primitive, "COLOR_0"); color >= 0) {
            const tinygltf::Accessor* accessor = accessorAt(color, error);
            if (!accessor) return false;
            const int components = tinygltf::GetNumComponentsInType(accessor->type);
            // Only float colours are read; others are left out (white).
            if (accessor->componentType == TINYGLTF_COMPONENT_TYPE_FLOAT &&
                (components == 3 || components == 4)) {
                if (!floats(color, components, values, error)) return false;
                std::vector<Color> colors(count);
                for (std::size_t i = 0; i < count; ++i) {
                    const float* c = &values[i * components];
                    colors[i] = {c[0], c[1], c[2], components == 4 ? c[3] : 1.0f};
                }
                mesh.setColors(std::move(colors));
            }
        }
        return true;
    }

    // "painted_steel.tank" wears painted_steel; "plain.chrome" no texture.
    static std::string textureName(const std::string& name) {
        // Without a dot, find() gives npos and the whole name stays. Materials can thus share a
        // texture and still differ in colour or roughness.
        std::string texture = name.substr(0, name.find('.'));
        return texture == "plain" ? "" : texture;
    }

    // An unnamed or missing picture gives an empty reference, so it leaves the material without a
    // texture and does not fail the model.
    static AssetRef<Texture> contentTexture(const std::string& name) {
        const std::string path = "textures/" + name + ".png";
        if (name.empty() || !Resources::exists(path)) return {};
        return AssetRef<Texture>::fromPath(path);
    }

    // A primitive without a material has index -1 and gets the default Material, as does an index
    // out of range.
    Material materialOf(int index) const {
        Material material;
        if (index < 0 || index >= static_cast<int>(gltf_.materials.size())) return material;
        const tinygltf::Material& m = gltf_.materials[index];
        const auto& pbr = m.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4)
            material.color = {static_cast<float>(pbr.baseColorFactor[0]),
                              static_cast<float>(pbr.baseColorFactor[1]),
                              static_cast<float>(pbr.baseColorFactor[2]),
                              static_cast<float>(pbr.baseColorFactor[3])};
        material.roughness = std::clamp(static_cast<float>(pbr.roughnessFactor), 0.0f, 1.0f);
        if (m.emissiveFactor.size() == 3)
            material.emission = {static_cast<float>(m.emissiveFactor[0]),
                                 static_cast<float>(m.emissiveFactor[1]),
                                 static_cast<float>(m.emissiveFactor[2]), 1};
        material.doubleSided = m.doubleSided;
        if (m.alphaMode == "BLEND") material.renderMode = RenderMode::Transparent;
        const std::string name = textureName(m.name);
        material.texture = contentTexture(name);
        // An empty name is stopped here because adding "_normal" would carry it past the empty
        // check in contentTexture().
        if (!name.empty()) material.normalMap = contentTexture(name + "_normal");
        return material;
    }

    const tinygltf::Model& gltf_;
    Model& model_;
    std::map<int, std::vector<int>> partsByMesh_;
};

// Images inside the file are not decoded: the game's textures come from content/textures.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
    // tinygltf takes false as a failed image and would refuse the file, so this reports success
    // with nothing decoded.
    return true;
}

// Loader messages can span several lines, while callers are promised a reason of one line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::shared_ptr<Model> GltfReader::read(const std::filesystem::path& file, std::string& error) {
    // With an error code these calls do not throw. A folder is refused like a missing file, and a
    // failed file_size() returns the largest value, so the size check stops it too.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "the model file " + file.string() + " is missing";
        return nullptr;
    }
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = "the model file " + file.string() + " is larger than 64 MB";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // A file that could not be opened leaves the stream failed and bytes empty; this keeps it from
    // being reported as damaged.
    if (!in.good() && !in.eof()) {
        error = "the model file " + file.string() + " cannot be read";
        return nullptr;
    }
    return fromBytes(bytes, file.string(), error);
}

std::shared_ptr<Model> GltfReader::fromBytes(const std::vector<unsigned char>& bytes,
                                             const std::string& name, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    bool read = false;
    try {
        // Checked here too for callers that bring their own bytes. It is tested first, so an
        // oversized buffer never reaches the loader and the length fits the cast to unsigned.
        read = bytes.size() <= kMaxFileBytes &&
               loader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                           static_cast<unsigned>(bytes.size()));
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!read) {
        error = "the model file " + name +
                " is damaged: " + oneLine(err.empty() ? "it is not a glTF binary file" : err);
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    // The Reader only borrows gltf and the model, which both outlive it here. On failure the
    // partly filled model goes away with its shared pointer.
    if (!Reader(gltf, *model).run(error)) {
        error = "the model file " + name + " cannot be used: " + error;
        return nullptr;
    }
    return model;
}

}  // namespace eng

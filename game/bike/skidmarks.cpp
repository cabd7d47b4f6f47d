#include "game/bike/skidmarks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/physics/wheel_collider.h"
#include "engine/platform/log.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/serialize/fields.h"
#include "game/bike/wheel_skidmarks.h"

using eng::Vector3;
using eng::Vector4;

TJ_REGISTER_COMPONENT(Skidmarks);

void Skidmarks::reflect(eng::FieldVisitor& v) {
    TJ_FIELD_IN(v, maxMarks, 1, 100000);
    TJ_FIELD(v, markWidth);
    TJ_FIELD(v, groundOffset);
    TJ_FIELD(v, minDistance);
    TJ_FIELD(v, indexShift);
}

void Skidmarks::awake() {
    if (maxMarks < 1) {
        eng::Log::error("Skidmarks: maxMarks must be at least 1; using 1");
        maxMarks = 1;
    }
    skidmarks.assign(static_cast<std::size_t>(maxMarks), markSection{});
    auto* filter = getComponent<eng::MeshFilter>();
    if (filter && !filter->mesh()) filter->setMesh(std::make_shared<eng::Mesh>());
}

void Skidmarks::start() {
    // Sections are world positions, so the mesh must be drawn from the world origin.
    if (transform().position().sqrMagnitude() >= 1e-10f) transform().setPosition(Vector3::zero());
}

const Skidmarks::markSection& Skidmarks::slotOf(int sequence) const {
    return skidmarks[static_cast<std::size_t>(sequence) % skidmarks.size()];
}

Skidmarks::markSection& Skidmarks::slotOf(int sequence) {
    return skidmarks[static_cast<std::size_t>(sequence) % skidmarks.size()];
}

int Skidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
    intensity = std::min(intensity, 1.0f);
    // Written as "not at least 0" so that a NaN opacity adds nothing either.
    if (!(intensity >= 0) || skidmarks.empty()) return -1;
    // A predecessor that was never added (a stale or made-up number) starts a new trail rather
    // than reading outside the buffer.
    if (lastIndex < -1 || lastIndex >= numMarks) lastIndex = -1;

    markSection& c = slotOf(numMarks);
    c.pos = pos + normal * groundOffset;
    c.normal = normal;
    c.intensity = intensity;
    c.lastIndex = lastIndex;
    if (lastIndex != -1) {
        markSection& p = slotOf(lastIndex);
        Vector3 across = Vector3::Cross(c.pos - p.pos, normal);
        float length = across.magnitude();
        across = length > 0.00001f ? across / length : Vector3::zero();
        c.posl = c.pos + across * (markWidth * 0.5f);
        c.posr = c.pos - across * (markWidth * 0.5f);
        c.tangent = Vector4(across, 1);
        if (p.lastIndex == -1) {
            p.tangent = c.tangent;
            p.posl = c.posl;
            p.posr = c.posr;
        }
    }
    updated = true;
    return numMarks++;
}

bool Skidmarks::hasSegment(const markSection& section) const {
    return section.lastIndex != -1 &&
           section.lastIndex > numMarks - static_cast<int>(skidmarks.size());
}

int Skidmarks::visibleSegmentCount() const {
    int used = std::min<int>(numMarks, static_cast<int>(skidmarks.size()));
    int count = 0;
    for (int i = 0; i < used; ++i)
        if (hasSegment(skidmarks[static_cast<std::size_t>(i)])) ++count;
    return count;
}

void Skidmarks::buildMesh(eng::Mesh& mesh) const {
    mesh.clear();
    std::size_t quads = static_cast<std::size_t>(visibleSegmentCount());
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<eng::Color> colors;
    std::vector<eng::Vector2> uvs;
    std::vector<int> triangles;
    vertices.reserve(quads * 4);
    normals.reserve(quads * 4);
    tangents.reserve(quads * 4);
    colors.reserve(quads * 4);
    uvs.reserve(quads * 4);
    triangles.reserve(quads * 6);

    int used = std::min<int>(numMarks, static_cast<int>(skidmarks.size()));
    for (int i = 0; i < used; ++i) {
        const markSection& c = skidmarks[static_cast<std::size_t>(i)];
        if (!hasSegment(c)) continue;
        const markSection& p = slotOf(c.lastIndex);
        int k = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {p.posl, p.posr, c.posl, c.posr});
        normals.insert(normals.end(), {p.normal, p.normal, c.normal, c.normal});
        tangents.insert(tangents.end(), {p.tangent, p.tangent, c.tangent, c.tangent});
        eng::Color from(0, 0, 0, p.intensity), to(0, 0, 0, c.intensity);
        colors.insert(colors.end(), {from, from, to, to});
        uvs.insert(uvs.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
        triangles.insert(triangles.end(), {k, k + 2, k + 1, k + 2, k + 3, k + 1});
    }
    mesh.setVertices(std::move(vertices));
    mesh.setNormals(std::move(normals));
    mesh.setTangents(std::move(tangents));
    mesh.setTriangles(std::move(triangles));
    mesh.setColors(std::move(colors));
    mesh.setUv(std::move(uvs));
}

void Skidmarks::attachWheelEmitters() {
    for (eng::WheelCollider* wheel : eng::GameObject::findObjectsOfType<eng::WheelCollider>()) {
        // A wheel that already carries an emitter keeps its one, so no wheel lays marks twice.
        if (!wheel->getComponent<WheelSkidmarks>())
            wheel->gameObject().addComponent<WheelSkidmarks>();
    }
}

void Skidmarks::lateUpdate() {
    if (!skidmake) {
        attachWheelEmitters();
        skidmake = true;
    }
    if (!updated) return;
    updated = false;
    auto* filter = getComponent<eng::MeshFilter>();
    if (filter && filter->mesh()) buildMesh(*filter->mesh());
}

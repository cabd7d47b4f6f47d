#include "engine/render/mesh_generator.h"

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

namespace eng {

std::array<std::string_view, 6> enumNames(PrimitiveShape) {
    return {"Box", "Wedge", "CurvedRamp", "Cylinder", "Sphere", "Plane"};
}

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Shape, size and segments of a shared mesh.
using SharedKey = std::tuple<int, float, float, float, int>;

// Weak, so that a shared mesh goes away with its last holder.
std::map<SharedKey, std::weak_ptr<Mesh>>& sharedMeshes() {
    static std::map<SharedKey, std::weak_ptr<Mesh>> meshes;
    return meshes;
}

// Collects vertices and turns every triangle so that it is clockwise seen from the side its
// vertex normals point to, which keeps the winding rule in one place for all shapes.
struct MeshBuilder {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    int vertex(Vector3 p, Vector3 n, Vector2 t) {
        positions.push_back(p);
        normals.push_back(n.normalized());
        uv.push_back(t);
        return static_cast<int>(positions.size()) - 1;
    }

    void triangle(int a, int b, int c) {
        Vector3 facing = normals[a] + normals[b] + normals[c];
        Vector3 winding = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
        if (Vector3::Dot(winding, facing) < 0) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    }

    // A flat four-cornered face, corners in order around it, facing along normal.
    void quad(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, Vector3 normal) {
        int a = vertex(p0, normal, {0, 0});
        int b = vertex(p1, normal, {1, 0});
        int c = vertex(p2, normal, {1, 1});
        int d = vertex(p3, normal, {0, 1});
        triangle(a, b, c);
        triangle(a, c, d);
    }

    std::unique_ptr<Mesh> finish() {
        auto mesh = std::make_unique<Mesh>();
        mesh->setVertices(std::move(positions));
        mesh->setNormals(std::move(normals));
        mesh->setUv(std::move(uv));
        mesh->setTriangles(std::move(triangles));
        return mesh;
    }
};

// Normal of a flat face through three scaled points, turned towards the outward hint.
Vector3 faceNormal(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a).normalized();
    return Vector3::Dot(n, outward) < 0 ? -n : n;
}

// A unit-cube point (-0.5..0.5) scaled to the shape's size.
Vector3 scaled(Vector3 unit, Vector3 size) { return Vector3::Scale(unit, size); }

// A direction normal to a surface of the unit shape, carried over to the scaled shape.
Vector3 scaledNormal(Vector3 unitNormal, Vector3 size) {
    auto safe = [](float s) { return std::abs(s) > 1e-6f ? s : 1e-6f; };
    return Vector3(unitNormal.x / safe(size.x), unitNormal.y / safe(size.y),
                   unitNormal.z / safe(size.z))
        .normalized();
}

}  // namespace

std::unique_ptr<Mesh> MeshGenerator::box(Vector3 size) {
    MeshBuilder b;
    // Each face: outward normal n and its up direction v; its right direction is n x v, which
    // is the right of a viewer looking at the face from outside.
    const Vector3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                                 {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const auto& face : faces) {
        Vector3 n = face[0], v = face[1], u = Vector3::Cross(n, v);
        Vector3 c = n * 0.5f;
        u *= 0.5f;
        v *= 0.5f;
        b.quad(scaled(c - u - v, size), scaled(c + u - v, size), scaled(c + u + v, size),
               scaled(c - u + v, size), n);
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::wedge(Vector3 size) {
    MeshBuilder b;
    auto p = [&](float x, float y, float z) { return scaled({x, y, z}, size); };
    const float h = 0.5f;
    b.quad(p(-h, -h, -h), p(h, -h, -h), p(h, -h, h), p(-h, -h, h), {0, -1, 0});  // bottom
    b.quad(p(h, -h, h), p(-h, -h, h), p(-h, h, h), p(h, h, h), {0, 0, 1});       // back
    Vector3 slope = faceNormal(p(-h, -h, -h), p(h, -h, -h), p(h, h, h), {0, 1, -1});
    b.quad(p(h, -h, -h), p(-h, -h, -h), p(-h, h, h), p(h, h, h), slope);
    for (float x : {-h, h}) {
        Vector3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        int a = b.vertex(p(x, -h, -h), n, {0, 0});
        int c = b.vertex(p(x, -h, h), n, {1, 0});
        int d = b.vertex(p(x, h, h), n, {1, 1});
        b.triangle(a, c, d);
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::curvedRamp(Vector3 size, int segments) {
    segments = std::max(segments, 1);
    MeshBuilder b;
    auto p = [&](float x, float y, float z) { return scaled({x, y, z}, size); };
    const float h = 0.5f;
    // Profile in the unit cube: a quarter circle of radius 1 around the front top edge.
    std::vector<float> profileZ, profileY;
    for (int i = 0; i <= segments; ++i) {
        float angle = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        profileZ.push_back(-h + std::sin(angle));
        profileY.push_back(h - std::cos(angle));
    }
    for (int i = 0; i <= segments; ++i) {
        // Towards the circle's centre, which is where the concave surface faces.
        Vector3 towardsCentre{0, h - profileY[i], -h - profileZ[i]};
        Vector3 n = scaledNormal(towardsCentre, size);
        float t = static_cast<float>(i) / static_cast<float>(segments);
        b.vertex(p(-h, profileY[i], profileZ[i]), n, {0, t});
        b.vertex(p(h, profileY[i], profileZ[i]), n, {1, t});
    }
    for (int i = 0; i < segments; ++i) {
        int a = 2 * i;
        b.triangle(a, a + 1, a + 3);
        b.triangle(a, a + 3, a + 2);
    }
    b.quad(p(-h, -h, -h), p(h, -h, -h), p(h, -h, h), p(-h, -h, h), {0, -1, 0});  // bottom
    b.quad(p(h, -h, h), p(-h, -h, h), p(-h, h, h), p(h, h, h), {0, 0, 1});       // back
    // Each side is a fan from the bottom back corner, from which the whole profile is visible.
    for (float x : {-h, h}) {
        Vector3 n{x > 0 ? 1.0f : -1.0f, 0, 0};
        int corner = b.vertex(p(x, -h, h), n, {1, 0});
        int first = static_cast<int>(b.positions.size());
        for (int i = 0; i <= segments; ++i)
            b.vertex(p(x, profileY[i], profileZ[i]), n, {profileZ[i] + h, profileY[i] + h});
        for (int i = 0; i < segments; ++i) b.triangle(corner, first + i, first + i + 1);
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::cylinder(Vector3 size, int segments) {
    segments = std::max(segments, 3);
    MeshBuilder b;
    const float h = 0.5f;
    for (int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(segments);
        float angle = 2 * kPi * t;
        Vector3 rim{h * std::cos(angle), 0, h * std::sin(angle)};
        Vector3 n = scaledNormal(rim, size);
        b.vertex(scaled(rim + Vector3(0, -h, 0), size), n, {t, 0});
        b.vertex(scaled(rim + Vector3(0, h, 0), size), n, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        int a = 2 * i;
        b.triangle(a, a + 2, a + 3);
        b.triangle(a, a + 3, a + 1);
    }
    for (float y : {-h, h}) {
        Vector3 n{0, y > 0 ? 1.0f : -1.0f, 0};
        int centre = b.vertex(scaled({0, y, 0}, size), n, {0.5f, 0.5f});
        int first = static_cast<int>(b.positions.size());
        for (int i = 0; i <= segments; ++i) {
            float angle = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            float c = std::cos(angle), s = std::sin(angle);
            b.vertex(scaled({h * c, y, h * s}, size), n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) b.triangle(centre, first + i, first + i + 1);
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::sphere(Vector3 size, int segments) {
    segments = std::max(segments, 4);
    const int rings = std::max(segments / 2, 2);
    MeshBuilder b;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float polar = kPi * v;  // 0 at the bottom pole
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float angle = 2 * kPi * u;
            Vector3 unit{std::sin(polar) * std::cos(angle), -std::cos(polar),
                         std::sin(polar) * std::sin(angle)};
            b.vertex(scaled(unit * 0.5f, size), scaledNormal(unit, size), {u, v});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            int a = r * row + s, c = a + row;
            // The rings at the poles collapse to a point; skip their empty triangles.
            if (r != 0) b.triangle(a, a + 1, c + 1);
            if (r != rings - 1) b.triangle(a, c + 1, c);
        }
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::plane(Vector3 size, int segments) {
    segments = std::max(segments, 1);
    MeshBuilder b;
    for (int j = 0; j <= segments; ++j) {
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float v = static_cast<float>(j) / static_cast<float>(segments);
            b.vertex({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.z}, {0, 1, 0}, {u, v});
        }
    }
    const int row = segments + 1;
    for (int j = 0; j < segments; ++j) {
        for (int i = 0; i < segments; ++i) {
            int a = j * row + i;
            b.triangle(a, a + row, a + row + 1);
            b.triangle(a, a + row + 1, a + 1);
        }
    }
    return b.finish();
}

std::unique_ptr<Mesh> MeshGenerator::build(PrimitiveShape shape, Vector3 size, int segments) {
    switch (shape) {
        case PrimitiveShape::Box:
            return box(size);
        case PrimitiveShape::Wedge:
            return wedge(size);
        case PrimitiveShape::CurvedRamp:
            return curvedRamp(size, segments);
        case PrimitiveShape::Cylinder:
            return cylinder(size, segments);
        case PrimitiveShape::Sphere:
            return sphere(size, segments);
        case PrimitiveShape::Plane:
            return plane(size, segments);
    }
    return box(size);
}

std::shared_ptr<Mesh> MeshGenerator::shared(PrimitiveShape shape, Vector3 size, int segments) {
    SharedKey key{static_cast<int>(shape), size.x, size.y, size.z, segments};
    if (auto existing = sharedMeshes()[key].lock()) return existing;
    std::shared_ptr<Mesh> mesh = build(shape, size, segments);
    sharedMeshes()[key] = mesh;
    return mesh;
}

void MeshGenerator::clearShared() { sharedMeshes().clear(); }

}  // namespace eng

#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A point of a surface of revolution's profile: radius, height, outward normal in the profile
// plane, and the v texture coordinate.
struct ProfilePoint {
    float r, y, nr, ny, v;
};

struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;

    std::uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<std::uint32_t>(v.size() - 1);
    }

    // A run of profile points, bottom to top along the outside, swept around the y axis.
    void Revolve(const std::vector<ProfilePoint>& run, int segments) {
        segments = std::max(segments, 3);
        const auto base = static_cast<std::uint32_t>(v.size());
        const int cols = segments + 1;  // the seam is duplicated for the texture coordinates
        for (const auto& p : run) {
            for (int j = 0; j <= segments; ++j) {
                const float th = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
                const float c = std::cos(th), s = std::sin(th);
                Add({p.r * c, p.y, p.r * s}, glm::normalize(Vector3(p.nr * c, p.ny, p.nr * s)),
                    {static_cast<float>(j) / static_cast<float>(segments), p.v});
            }
        }
        for (std::size_t i = 0; i + 1 < run.size(); ++i) {
            const bool lowPole = run[i].r < 1e-6f, highPole = run[i + 1].r < 1e-6f;
            for (int j = 0; j < segments; ++j) {
                const std::uint32_t a = base + static_cast<std::uint32_t>(i * cols + j);
                const std::uint32_t b = a + cols, c = b + 1, d = a + 1;
                if (!highPole) tris.insert(tris.end(), {a, b, c});
                if (!lowPole) tris.insert(tris.end(), {a, c, d});
            }
        }
    }

    // A rectangle facing `normal`; `up` is the rectangle's upward edge direction.
    void Face(const Vector3& center, const Vector3& normal, const Vector3& up, float halfW, float halfH, int divisions = 1) {
        divisions = std::max(divisions, 1);
        const Vector3 right = glm::cross(normal, up);
        const auto base = static_cast<std::uint32_t>(v.size());
        for (int iy = 0; iy <= divisions; ++iy) {
            for (int ix = 0; ix <= divisions; ++ix) {
                const float fx = static_cast<float>(ix) / static_cast<float>(divisions);
                const float fy = static_cast<float>(iy) / static_cast<float>(divisions);
                Add(center + right * ((fx * 2.0f - 1.0f) * halfW) + up * ((fy * 2.0f - 1.0f) * halfH), normal, {fx, fy});
            }
        }
        const int cols = divisions + 1;
        for (int iy = 0; iy < divisions; ++iy) {
            for (int ix = 0; ix < divisions; ++ix) {
                const std::uint32_t a = base + static_cast<std::uint32_t>(iy * cols + ix);  // bottom left
                const std::uint32_t b = a + cols, c = b + 1, d = a + 1;                     // top left, top right, bottom right
                tris.insert(tris.end(), {a, b, c, a, c, d});
            }
        }
    }

    std::shared_ptr<Mesh> Finish(const char* name, const Color& color) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        m->SetColor(color);
        return m;
    }
};

// Normals of a smooth parametric profile from the derivative (dr, dy): outward is (dy, -dr).
template <class F>
std::vector<ProfilePoint> SmoothProfile(F curve, int steps, float t0, float t1, float v0, float v1) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = t0 + (t1 - t0) * static_cast<float>(i) / static_cast<float>(steps);
        const float h = 1e-3f;
        const Vector2 p = curve(t);
        const Vector2 d = curve(std::min(t + h, std::max(t0, t1))) - curve(std::max(t - h, std::min(t0, t1)));
        Vector2 nrm(d.y, -d.x);
        const float len = glm::length(nrm);
        nrm = len > 1e-9f ? nrm / len : Vector2(0.0f, t < 0.5f * (t0 + t1) ? -1.0f : 1.0f);
        out.push_back({std::max(p.x, 0.0f), p.y, nrm.x, nrm.y, v0 + (v1 - v0) * static_cast<float>(i) / static_cast<float>(steps)});
    }
    // The poles sit exactly on the axis with a vertical normal.
    if (out.front().r < 1e-4f) out.front() = {0.0f, out.front().y, 0.0f, -1.0f, out.front().v};
    if (out.back().r < 1e-4f) out.back() = {0.0f, out.back().y, 0.0f, 1.0f, out.back().v};
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Box(const Vector3& size, const Color& color) {
    Builder b;
    const Vector3 h = size * 0.5f;
    b.Face({0, 0, -h.z}, {0, 0, -1}, {0, 1, 0}, h.x, h.y);
    b.Face({0, 0, h.z}, {0, 0, 1}, {0, 1, 0}, h.x, h.y);
    b.Face({-h.x, 0, 0}, {-1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Face({h.x, 0, 0}, {1, 0, 0}, {0, 1, 0}, h.z, h.y);
    b.Face({0, h.y, 0}, {0, 1, 0}, {0, 0, 1}, h.x, h.z);
    b.Face({0, -h.y, 0}, {0, -1, 0}, {0, 0, 1}, h.x, h.z);
    return b.Finish("Box", color);
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings, const Color& color) {
    Builder b;
    rings = std::max(rings, 2);
    b.Revolve(SmoothProfile([&](float phi) { return Vector2(radius * std::sin(phi), -radius * std::cos(phi)); }, rings, 0.0f,
                            Mathf::PI, 0.0f, 1.0f),
              segments);
    return b.Finish("Sphere", color);
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments, const Color& color) {
    Builder b;
    const float h = height * 0.5f;
    b.Revolve({{0, -h, 0, -1, 0}, {radius, -h, 0, -1, 0}}, segments);
    b.Revolve({{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
    b.Revolve({{radius, h, 0, 1, 1}, {0, h, 0, 1, 1}}, segments);
    return b.Finish("Cylinder", color);
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int capRings, const Color& color) {
    Builder b;
    capRings = std::max(capRings, 1);
    const float half = std::max(height * 0.5f - radius, 0.0f);
    auto bottom = SmoothProfile([&](float phi) { return Vector2(radius * std::sin(phi), -half - radius * std::cos(phi)); }, capRings,
                                0.0f, Mathf::PI * 0.5f, 0.0f, 0.25f);
    auto top = SmoothProfile([&](float phi) { return Vector2(radius * std::sin(phi), half - radius * std::cos(phi)); }, capRings,
                             Mathf::PI * 0.5f, Mathf::PI, 0.75f, 1.0f);
    // The equator rings of both caps are exactly horizontal-normal; the strip between them is the side.
    bottom.back().nr = 1.0f;
    bottom.back().ny = 0.0f;
    top.front().nr = 1.0f;
    top.front().ny = 0.0f;
    bottom.insert(bottom.end(), top.begin(), top.end());
    b.Revolve(bottom, segments);
    return b.Finish("Capsule", color);
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments, const Color& color) {
    Builder b;
    const float h = height * 0.5f;
    const Vector2 sideN = glm::normalize(Vector2(height, radius));
    b.Revolve({{0, -h, 0, -1, 0}, {radius, -h, 0, -1, 0}}, segments);
    b.Revolve({{radius, -h, sideN.x, sideN.y, 0}, {0, h, sideN.x, sideN.y, 1}}, segments);
    return b.Finish("Cone", color);
}

std::shared_ptr<Mesh> Primitives::Plane(float width, float depth, int subdivisions, const Color& color) {
    Builder b;
    b.Face({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, width * 0.5f, depth * 0.5f, subdivisions);
    return b.Finish("Plane", color);
}

std::shared_ptr<Mesh> Primitives::Quad(float width, float height, const Color& color) {
    Builder b;
    b.Face({0, 0, 0}, {0, 0, -1}, {0, 1, 0}, width * 0.5f, height * 0.5f);
    return b.Finish("Quad", color);
}

std::shared_ptr<Mesh> Primitives::Egg(float radius, float height, int segments, int rings, const Color& color) {
    Builder b;
    rings = std::max(rings, 3);
    // A sphere stretched to the height, widened below the equator and narrowed above it; the
    // widest ring is scaled back to `radius`.
    const float k = 0.18f;
    auto raw = [&](float phi) { return Vector2(std::sin(phi) * (1.0f + k * std::cos(phi)), -std::cos(phi)); };
    float widest = 0.0f;
    for (int i = 0; i <= 64; ++i) widest = std::max(widest, raw(Mathf::PI * static_cast<float>(i) / 64.0f).x);
    auto curve = [&](float phi) {
        const Vector2 p = raw(phi);
        return Vector2(p.x / widest * radius, p.y * height * 0.5f);
    };
    b.Revolve(SmoothProfile(curve, rings, 0.0f, Mathf::PI, 0.0f, 1.0f), segments);
    return b.Finish("Egg", color);
}

}  // namespace engine

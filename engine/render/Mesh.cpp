#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/RenderAssetId.h"

namespace engine {

Mesh::Mesh() : id_(NextRenderAssetId()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(NextRenderAssetId()) {}

// A copy is a new asset: it gets its own id so the back end uploads it separately.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), colors_(o.colors_), uv_(o.uv_),
      triangles_(o.triangles_), subMeshes_(o.subMeshes_), bounds_(o.bounds_), id_(NextRenderAssetId()) {}

Mesh::~Mesh() { Graphics::NotifyMeshDestroyed(id_); }

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    colors_ = o.colors_;
    uv_ = o.uv_;
    triangles_ = o.triangles_;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    Touch();
    return *this;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices) {
    triangles_ = std::move(indices);
    subMeshes_.assign(1, SubMesh{0, static_cast<std::uint32_t>(triangles_.size())});
    Touch();
}

void Mesh::SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& perSlot) {
    triangles_.clear();
    subMeshes_.clear();
    for (const auto& slot : perSlot) {
        subMeshes_.push_back(SubMesh{static_cast<std::uint32_t>(triangles_.size()), static_cast<std::uint32_t>(slot.size())});
        triangles_.insert(triangles_.end(), slot.begin(), slot.end());
    }
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    subMeshes_.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::SetColor(const Color& c) {
    colors_.assign(vertices_.size(), c);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const auto& v : vertices_) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0.0f));
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
        // Area-weighted face normal; outward for clockwise front faces.
        const Vector3 f = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    for (auto& v : n) {
        const float len = glm::length(v);
        v = len > 1e-12f ? v / len : Vector3(0.0f, 1.0f, 0.0f);
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::FillMissing() {
    if (normals_.size() != vertices_.size()) normals_.resize(vertices_.size(), Vector3(0.0f, 1.0f, 0.0f));
    if (colors_.size() != vertices_.size()) colors_.resize(vertices_.size(), Color());
    if (uv_.size() != vertices_.size()) uv_.resize(vertices_.size(), Vector2(0.0f));
}

void Mesh::MakeFlatShaded() {
    FillMissing();
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;
    v.reserve(triangles_.size());
    n.reserve(triangles_.size());
    c.reserve(triangles_.size());
    uv.reserve(triangles_.size());
    tris.reserve(triangles_.size());
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const std::uint32_t idx[3] = {triangles_[i], triangles_[i + 1], triangles_[i + 2]};
        if (idx[0] >= vertices_.size() || idx[1] >= vertices_.size() || idx[2] >= vertices_.size()) continue;
        Vector3 f = glm::cross(vertices_[idx[1]] - vertices_[idx[0]], vertices_[idx[2]] - vertices_[idx[0]]);
        const float len = glm::length(f);
        f = len > 1e-12f ? f / len : normals_[idx[0]];
        for (auto k : idx) {
            tris.push_back(static_cast<std::uint32_t>(v.size()));
            v.push_back(vertices_[k]);
            n.push_back(f);
            c.push_back(colors_[k]);
            uv.push_back(uv_[k]);
        }
    }
    // Sub-mesh ranges keep their index positions since every index maps to one new vertex,
    // unless invalid triangles were dropped; then fall back to a single sub-mesh.
    const bool sameCount = tris.size() == triangles_.size();
    vertices_ = std::move(v);
    normals_ = std::move(n);
    colors_ = std::move(c);
    uv_ = std::move(uv);
    triangles_ = std::move(tris);
    if (!sameCount) subMeshes_.assign(1, SubMesh{0, static_cast<std::uint32_t>(triangles_.size())});
    RecalculateBounds();
    Touch();
}

std::shared_ptr<Mesh> Mesh::CombineMeshes(const std::vector<CombineInstance>& parts, const std::string& name) {
    auto out = std::make_shared<Mesh>(name);
    std::vector<Vector3> v, n;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> tris;
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const auto base = static_cast<std::uint32_t>(v.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.transform)));
        // A mirroring transform turns the winding inside out; swap two indices to keep it.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        for (std::size_t i = 0; i < m.vertices_.size(); ++i) {
            v.push_back(Vector3(part.transform * Vector4(m.vertices_[i], 1.0f)));
            Vector3 nn = i < m.normals_.size() ? normalMatrix * m.normals_[i] : Vector3(0.0f, 1.0f, 0.0f);
            const float len = glm::length(nn);
            n.push_back(len > 1e-12f ? nn / len : Vector3(0.0f, 1.0f, 0.0f));
            c.push_back(part.useColor ? part.color : (i < m.colors_.size() ? m.colors_[i] : Color()));
            uv.push_back(i < m.uv_.size() ? m.uv_[i] : Vector2(0.0f));
        }
        for (std::size_t i = 0; i + 2 < m.triangles_.size(); i += 3) {
            tris.push_back(base + m.triangles_[i]);
            tris.push_back(base + m.triangles_[mirrored ? i + 2 : i + 1]);
            tris.push_back(base + m.triangles_[mirrored ? i + 1 : i + 2]);
        }
    }
    out->SetVertices(std::move(v));
    out->SetNormals(std::move(n));
    out->SetColors(std::move(c));
    out->SetUVs(std::move(uv));
    out->SetTriangles(std::move(tris));
    return out;
}

}  // namespace engine

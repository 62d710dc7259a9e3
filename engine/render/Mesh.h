#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Types.h"

namespace engine {

class Mesh;

// One piece of a combined mesh: a mesh, where it goes, and the colour its vertices take.
struct CombineInstance {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 transform{1.0f};
    bool useColor = false;
    Color color;
};

// A triangle mesh held on the CPU. Front faces wind clockwise seen from outside in the engine's
// left-handed frame, so cross(b - a, c - a) points out of the surface. The GPU copy is made by
// the back end and refreshed whenever the version changes.
class Mesh {
public:
    struct SubMesh {
        std::uint32_t indexStart = 0;
        std::uint32_t indexCount = 0;
    };

    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);
    ~Mesh();
    Mesh& operator=(const Mesh& other);

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUVs(std::vector<Vector2> uv);
    // One sub-mesh spanning every index.
    void SetTriangles(std::vector<std::uint32_t> indices);
    // Several sub-meshes, one per material slot.
    void SetSubMeshes(const std::vector<std::vector<std::uint32_t>>& perSlot);
    void Clear();

    // Every vertex takes one colour.
    void SetColor(const Color& c);
    void RecalculateNormals();
    void RecalculateBounds();
    // Gives each triangle its own vertices with the face normal: the faceted low-poly look.
    void MakeFlatShaded();

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    const Bounds& bounds() const { return bounds_; }

    // Appends the pieces into one mesh with one sub-mesh; missing normals, colours or uvs are
    // filled with up, white and zero.
    static std::shared_ptr<Mesh> CombineMeshes(const std::vector<CombineInstance>& parts, const std::string& name = "Combined");

    // Identity and version let a back end cache its GPU copy.
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Counts the edits of meshes that mesh renderers draw: the render pass asks those renderers
    // only when told something changed, and an edit in place may change anyone's bounds.
    static std::uint64_t drawnEdits() { return drawnEdits_; }
    void WatchEdits() const { watched_ = true; }

private:
    void Touch() {
        ++version_;
        if (!watched_) return;
        watched_ = false;
        ++drawnEdits_;
    }
    void FillMissing();

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    mutable bool watched_ = false;
    static inline std::uint64_t drawnEdits_ = 0;
};

}  // namespace engine

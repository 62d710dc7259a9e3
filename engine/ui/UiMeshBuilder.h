#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

struct UiVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

// The triangles one interface element contributes, in its local space.
class UiMeshBuilder {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Corners min/max in local units; uv of the lower-left and upper-right corners.
    void AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax, const Color& color);
    std::uint32_t AddVertex(const Vector3& position, const Vector2& uv, const Color& color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

} // namespace engine

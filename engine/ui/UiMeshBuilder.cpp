/*
 * Collects the vertices and triangle indices of one interface element, with each quad adding four
 * vertices and two triangles that share a diagonal.
 */
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

std::uint32_t UiMeshBuilder::AddVertex(const Vector3& position, const Vector2& uv, const Color& color) {
    vertices.push_back(UiVertex{position, uv, color});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UiMeshBuilder::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UiMeshBuilder::AddQuad(const Vector2& min, const Vector2& max, const Vector2& uvMin, const Vector2& uvMax,
                            const Color& color) {
    // The first corner's index anchors both triangles: in a builder that already holds 4 vertices
    // v is 4, which gives 4, 5, 6 and 6, 7, 4.
    const std::uint32_t v = AddVertex(Vector3(min.x, min.y, 0), Vector2(uvMin.x, uvMin.y), color);
    AddVertex(Vector3(min.x, max.y, 0), Vector2(uvMin.x, uvMax.y), color);
    AddVertex(Vector3(max.x, max.y, 0), Vector2(uvMax.x, uvMax.y), color);
    AddVertex(Vector3(max.x, min.y, 0), Vector2(uvMax.x, uvMin.y), color);
    AddTriangle(v, v + 1, v + 2);
    AddTriangle(v + 2, v + 3, v);
}

} // namespace engine

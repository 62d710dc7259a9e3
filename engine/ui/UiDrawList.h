#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

class Texture;
class Material;

// One draw of interface triangles: a range of the list's indices with one texture, one material
// and one clip rectangle. Screen batches are in screen pixels (origin lower left, drawn over the
// 3D view with an orthographic projection, in list order, blended, without depth); world batches
// are in world units and belong to the 3D view of the cameras whose culling mask has `layer`.
struct UiDrawBatch {
    std::shared_ptr<Texture> texture;    // none: plain white
    std::shared_ptr<Material> material;  // none: the default interface material (texture times vertex colour)
    bool clip = false;
    Rect clipRect;                       // screen pixels, when clip
    int layer = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The run of the list's vertices the batch's meshes added; spanned says that each of them
    // names its first and its last vertex, so that the run is what the indices name.
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexEnd = 0;
    bool spanned = true;
};

// Everything the interface draws this frame, for the renderer to consume. Texture colours are
// straight (not premultiplied) alpha; texts draw from the glyph texture (white, alpha = coverage).
class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawBatch> screenBatches;
    std::vector<UiDrawBatch> worldBatches;
    // The screen's size in pixels, for telling a quad that covers all of it (0: none does).
    int screenWidth = 0, screenHeight = 0;
    // The screen batch that begins with the last plain opaque quad over the whole screen (-1:
    // none): nothing drawn on the screen before it can show.
    int coverBatch = -1;
    // Off only to compare against drawing everything.
    static inline bool findCover = true;

    void Clear() {
        vertices.clear();
        indices.clear();
        screenBatches.clear();
        worldBatches.clear();
        coverBatch = -1;
    }
    // Appends a mesh transformed by `matrix` with its colours multiplied by `factor`, merging into
    // the last batch of the list when texture, material, clip and layer match.
    void Append(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, bool clip,
                const Rect& clipRect, int layer);
    // The vertices Append adds for a mesh, for callers that keep them while its inputs stay the same.
    static void Transform(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor, bool clip,
                          const Rect& clipRect, std::vector<UiVertex>& out);
    // Whether the indices name vertex 0 and the last of count vertices, and none outside them.
    static bool Spans(const std::vector<std::uint32_t>& indices, std::size_t count);
    // The same as Append, given the vertices Transform made of these inputs and what Spans said of
    // the mesh's indices.
    void AppendTransformed(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                           const std::vector<UiVertex>& transformed, bool spans,
                           const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
                           bool clip, const Rect& clipRect, int layer);
    std::size_t QuadCount() const { return indices.size() / 6; }

private:
    bool CoversScreen(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor) const;
    static void TransformInto(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor, bool clip,
                              const Rect& clipRect, std::vector<UiVertex>& out);
    static void ClipQuads(std::vector<UiVertex>& vertices, std::size_t firstVertex, const Rect& clip);
    UiDrawBatch& BatchFor(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                          const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
                          bool clip, const Rect& clipRect, int layer);
    void AddIndices(UiDrawBatch& batch, std::uint32_t base, const std::vector<std::uint32_t>& meshIndices,
                    std::size_t vertexCount, bool spans);
};

} // namespace engine

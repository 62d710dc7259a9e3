/*
 * Collects transformed interface meshes into shared vertex and index arrays, split into batches
 * that each need one texture, material, clip and layer. An append first picks or opens a batch,
 * then adds vertices, then indices; opening a batch records the current array sizes as its start,
 * so it must come before the data. Along the way axis-aligned quads are cut to their clip
 * rectangle, and a quad that hides the whole screen is noted in coverBatch. Append transforms the
 * mesh itself, while AppendTransformed reuses vertices made earlier by Transform.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

void UiDrawList::ClipQuads(std::vector<UiVertex>& vertices, std::size_t first, const Rect& clip) {
    // Quads come as bottom-left, top-left, top-right, bottom-right; axis-aligned ones are cut to
    // the clip rectangle here, so that a renderer without scissor rectangles still clips them.
    for (std::size_t q = first; q + 3 < vertices.size(); q += 4) {
        UiVertex& bl = vertices[q];
        UiVertex& tl = vertices[q + 1];
        UiVertex& tr = vertices[q + 2];
        UiVertex& br = vertices[q + 3];
        // The strict comparisons also turn away mirrored and zero-size quads, so the division by
        // hi - lo further down never divides by zero.
        const bool aligned = bl.position.x == tl.position.x && tr.position.x == br.position.x &&
                             bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                             bl.position.x < tr.position.x && bl.position.y < tr.position.y;
        if (!aligned) continue;
        const Vector2 lo(bl.position), hi(tr.position);
        const Vector2 cl(std::max(lo.x, clip.xMin()), std::max(lo.y, clip.yMin()));
        const Vector2 ch(std::min(hi.x, clip.xMax()), std::min(hi.y, clip.yMax()));
        if (cl.x >= ch.x || cl.y >= ch.y) {
            // A quad wholly outside collapses to a point instead of being erased, since erasing it
            // would shift the vertices that the indices name.
            for (int k = 1; k < 4; ++k) vertices[q + k].position = bl.position;
            continue;
        }
        if (cl == lo && ch == hi) continue;
        const Vector2 uvLo(bl.uv), uvHi(tr.uv);
        // Moves the uv by the same share as the edge: a quad from x 0 to 100 with u from 0 to 1,
        // cut at x 25, starts at u 0.25.
        auto uvAt = [&](Vector2 p) { return uvLo + (uvHi - uvLo) * ((p - lo) / (hi - lo)); };
        const Vector2 uvCl = uvAt(cl), uvCh = uvAt(ch);
        bl.position = Vector3(cl.x, cl.y, bl.position.z);
        tl.position = Vector3(cl.x, ch.y, tl.position.z);
        tr.position = Vector3(ch.x, ch.y, tr.position.z);
        br.position = Vector3(ch.x, cl.y, br.position.z);
        bl.uv = Vector2(uvCl.x, uvCl.y);
        tl.uv = Vector2(uvCl.x, uvCh.y);
        tr.uv = Vector2(uvCh.x, uvCh.y);
        br.uv = Vector2(uvCh.x, uvCl.y);
    }
}

// One quad of the default material without a texture, every corner's alpha exactly 1 (so that
// blending leaves nothing of what lies below), whose two triangles meet along a diagonal of an
// axis-aligned rectangle holding the whole screen.
bool UiDrawList::CoversScreen(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor) const {
    if (screenWidth <= 0 || screenHeight <= 0 || mesh.vertices.size() != 4 || mesh.indices.size() != 6) return false;
    Vector3 p[4];
    for (int i = 0; i < 4; ++i) {
        const UiVertex& v = mesh.vertices[i];
        // The product is tested because it is the alpha that ends up in the vertex; a fading
        // factor of 0.5 disqualifies an opaque quad.
        if (v.color.a * factor.a != 1.0f) return false;
        p[i] = Vector3(matrix * Vector4(v.position, 1.0f));
        if (p[i].z != 0.0f) return false;
    }
    const float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}), x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
    const float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}), y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
    if (!(x0 <= 0.0f && y0 <= 0.0f && x1 >= static_cast<float>(screenWidth) && y1 >= static_cast<float>(screenHeight)))
        return false;
    // Each corner once.
    int corners = 0;
    for (const Vector3& c : p) {
        // Both coordinates must lie on the bounds exactly, which turns away rotated and skewed
        // quads.
        if ((c.x != x0 && c.x != x1) || (c.y != y0 && c.y != y1)) return false;
        // One bit per corner: lower left 1, lower right 2, upper left 4, upper right 8. Only four
        // different corners add up to 15; a repeated one leaves a gap.
        corners |= 1 << ((c.x == x1 ? 1 : 0) + (c.y == y1 ? 2 : 0));
    }
    if (corners != 15) return false;
    const std::uint32_t* a = mesh.indices.data();
    const std::uint32_t* b = a + 3;
    for (int i = 0; i < 6; ++i)
        if (a[i] > 3) return false;
    // A triangle that names a vertex twice has no area and would leave half of the rectangle open.
    if (a[0] == a[1] || a[1] == a[2] || a[0] == a[2] || b[0] == b[1] || b[1] == b[2] || b[0] == b[2]) return false;
    std::uint32_t shared[3];
    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (a[i] == b[0] || a[i] == b[1] || a[i] == b[2]) shared[n++] = a[i];
    // The shared edge must run between opposite corners. Two triangles sharing a side, such as 0 1
    // 2 and 0 1 3, would overlap and leave part of the screen uncovered; two copies of one
    // triangle give n == 3 and fail as well.
    return n == 2 && p[shared[0]].x != p[shared[1]].x && p[shared[0]].y != p[shared[1]].y;
}

UiDrawBatch& UiDrawList::BatchFor(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                                  const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
                                  bool clip, const Rect& clipRect, int layer) {
    std::vector<UiDrawBatch>& batches = world ? worldBatches : screenBatches;
    // A clip rectangle smaller than the screen would cut the quad, so it could no longer hide
    // everything.
    const bool clipCoversScreen = !clip || (clipRect.xMin() <= 0.0f && clipRect.yMin() <= 0.0f &&
                                            clipRect.xMax() >= static_cast<float>(screenWidth) &&
                                            clipRect.yMax() >= static_cast<float>(screenHeight));
    const bool cover = findCover && !world && !texture && !material && clipCoversScreen && CoversScreen(mesh, matrix, factor);
    // A cover always opens a batch of its own, so that coverBatch can name the place where drawing
    // may begin. The last condition keeps a batch's indices one unbroken range: if the other list,
    // world or screen, has added indices since, a new batch is needed.
    const bool merge = !cover && !batches.empty() && batches.back().texture == texture && batches.back().material == material &&
                       batches.back().clip == clip && (!clip || batches.back().clipRect == clipRect) &&
                       batches.back().layer == layer &&
                       batches.back().firstIndex + batches.back().indexCount == indices.size();
    if (!merge) {
        UiDrawBatch batch;
        batch.texture = texture;
        batch.material = material;
        batch.clip = clip;
        batch.clipRect = clipRect;
        batch.layer = layer;
        batch.firstIndex = static_cast<std::uint32_t>(indices.size());
        batch.firstVertex = batch.vertexEnd = static_cast<std::uint32_t>(vertices.size());
        // Taken before the push, so the size is the new batch's index. A later cover overwrites
        // it, which leaves the last one standing.
        if (cover) coverBatch = static_cast<int>(batches.size());
        batches.push_back(batch);
    }
    // The reference holds only until another batch is pushed onto the same vector; callers finish
    // with it within one append.
    return batches.back();
}

void UiDrawList::TransformInto(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor, bool clip,
                               const Rect& clipRect, std::vector<UiVertex>& out) {
    const std::size_t base = out.size();
    for (const UiVertex& v : mesh.vertices) {
        UiVertex o = v;
        o.position = Vector3(matrix * Vector4(v.position, 1.0f));
        o.color = Color(v.color.r * factor.r, v.color.g * factor.g, v.color.b * factor.b, v.color.a * factor.a);
        out.push_back(o);
    }
    // Clipping starts at base, so vertices of earlier meshes are not cut again. A mesh whose
    // vertex count is no multiple of four cannot be all quads and goes in uncut; its batch still
    // carries the clip rectangle.
    if (clip && mesh.vertices.size() % 4 == 0) ClipQuads(out, base, clipRect);
}

void UiDrawList::Transform(const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor, bool clip,
                           const Rect& clipRect, std::vector<UiVertex>& out) {
    out.clear();
    TransformInto(mesh, matrix, factor, clip, clipRect, out);
}

bool UiDrawList::Spans(const std::vector<std::uint32_t>& meshIndices, std::size_t count) {
    if (count == 0 || meshIndices.empty()) return false;
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (std::uint32_t i : meshIndices) {
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    // Indices 0 1 2 2 3 0 span 4 vertices, but not 5, because vertex 4 is never named.
    return lo == 0 && hi + 1 == count;
}

void UiDrawList::AddIndices(UiDrawBatch& batch, std::uint32_t base, const std::vector<std::uint32_t>& meshIndices,
                            std::size_t vertexCount, bool spans) {
    const std::size_t at = indices.size();
    indices.resize(at + meshIndices.size());
    std::uint32_t* out = indices.data() + at;
    // Mesh indices count from the mesh's own first vertex; base moves them to where its vertices
    // landed in the shared array.
    for (std::size_t i = 0; i < meshIndices.size(); ++i) out[i] = base + meshIndices[i];
    batch.indexCount += static_cast<std::uint32_t>(meshIndices.size());
    batch.vertexEnd = base + static_cast<std::uint32_t>(vertexCount);
    // One mesh that does not span its vertices clears the flag for the whole batch, whatever is
    // merged in later.
    batch.spanned = batch.spanned && spans;
}

void UiDrawList::Append(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                        const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, bool clip,
                        const Rect& clipRect, int layer) {
    // Returning before BatchFor keeps a mesh without triangles from opening an empty batch.
    if (mesh.indices.empty()) return;
    UiDrawBatch& batch = BatchFor(world, mesh, matrix, factor, texture, material, clip, clipRect, layer);
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    TransformInto(mesh, matrix, factor, clip, clipRect, vertices);
    AddIndices(batch, base, mesh.indices, mesh.vertices.size(), Spans(mesh.indices, mesh.vertices.size()));
}

void UiDrawList::AppendTransformed(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                                   const std::vector<UiVertex>& transformed, bool spans,
                                   const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material,
                                   bool clip, const Rect& clipRect, int layer) {
    if (mesh.indices.empty()) return;
    // The untransformed mesh, matrix and factor are still needed here, for the test whether the
    // quad covers the screen.
    UiDrawBatch& batch = BatchFor(world, mesh, matrix, factor, texture, material, clip, clipRect, layer);
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), transformed.begin(), transformed.end());
    AddIndices(batch, base, mesh.indices, transformed.size(), spans);
}

} // namespace engine

#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

void UiDrawList::ClipQuads(std::size_t first, const Rect& clip) {
    // Quads come as bottom-left, top-left, top-right, bottom-right; axis-aligned ones are cut to
    // the clip rectangle here, so that a renderer without scissor rectangles still clips them.
    for (std::size_t q = first; q + 3 < vertices.size(); q += 4) {
        UiVertex& bl = vertices[q];
        UiVertex& tl = vertices[q + 1];
        UiVertex& tr = vertices[q + 2];
        UiVertex& br = vertices[q + 3];
        const bool aligned = bl.position.x == tl.position.x && tr.position.x == br.position.x &&
                             bl.position.y == br.position.y && tl.position.y == tr.position.y &&
                             bl.position.x < tr.position.x && bl.position.y < tr.position.y;
        if (!aligned) continue;
        const Vector2 lo(bl.position), hi(tr.position);
        const Vector2 cl(std::max(lo.x, clip.xMin()), std::max(lo.y, clip.yMin()));
        const Vector2 ch(std::min(hi.x, clip.xMax()), std::min(hi.y, clip.yMax()));
        if (cl.x >= ch.x || cl.y >= ch.y) {
            for (int k = 1; k < 4; ++k) vertices[q + k].position = bl.position;
            continue;
        }
        if (cl == lo && ch == hi) continue;
        const Vector2 uvLo(bl.uv), uvHi(tr.uv);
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

void UiDrawList::Append(bool world, const UiMeshBuilder& mesh, const Matrix4& matrix, const Color& factor,
                        const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, bool clip,
                        const Rect& clipRect, int layer) {
    if (mesh.indices.empty()) return;
    std::vector<UiDrawBatch>& batches = world ? worldBatches : screenBatches;
    const bool merge = !batches.empty() && batches.back().texture == texture && batches.back().material == material &&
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
        batches.push_back(batch);
    }
    const std::uint32_t base = static_cast<std::uint32_t>(vertices.size());
    for (const UiVertex& v : mesh.vertices) {
        UiVertex out = v;
        out.position = Vector3(matrix * Vector4(v.position, 1.0f));
        out.color = Color(v.color.r * factor.r, v.color.g * factor.g, v.color.b * factor.b, v.color.a * factor.a);
        vertices.push_back(out);
    }
    if (clip && mesh.vertices.size() % 4 == 0) ClipQuads(base, clipRect);
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
    batches.back().indexCount += static_cast<std::uint32_t>(mesh.indices.size());
}

} // namespace engine

/*
 * Turns a sprite, or a plain colour, into quads and keeps them between frames. The mesh calls
 * first go through UpdateQuads, which gathers the current inputs and calls BuildQuads only when
 * they differ from those of the last build. The kept quads are then either copied into the
 * caller's mesh or handed out by pointer with a version number. An input that BuildQuads reads but
 * that is neither in MeshInputs nor fixed for a given sprite would leave stale quads on screen.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture() : nullptr; }

void Image::PopulateMesh(UiMeshBuilder& mesh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    UpdateQuads(*rt, rt->rect());
    AppendQuads(mesh);
}

void Image::PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* canvas, const Rect* rect) {
    std::uint64_t version = 0;
    // Without a RectTransform there are no quads to bring up to date, and nothing is added.
    if (KeptMeshInCanvas(canvas, rect, version)) AppendQuads(mesh);
}

const UiMeshBuilder* Image::KeptMeshInCanvas(const Canvas*, const Rect* rect, std::uint64_t& version) {
    const RectTransform* rt = rectTransform();
    if (!rt) return nullptr;
    UpdateQuads(*rt, rect ? *rect : rt->rect());
    version = quadsVersion_;
    return &quads_;
}

void Image::AppendQuads(UiMeshBuilder& mesh) const {
    // Kept indices count from the first kept vertex, so they are shifted past what the mesh
    // already holds: after 8 vertices, index 0 becomes 8.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), quads_.vertices.begin(), quads_.vertices.end());
    for (std::uint32_t i : quads_.indices) mesh.indices.push_back(base + i);
}

void Image::UpdateQuads(const RectTransform& rt, const Rect& rect) {
    // Most images look the same for many frames: their quads are made again only when an input
    // changed.
    MeshInputs now;
    now.rect = rect;
    now.pivot = rt.pivot();
    if (sprite && sprite->texture()) {
        now.textureWidth = sprite->texture()->width();
        now.textureHeight = sprite->texture()->height();
    }
    now.type = type;
    now.preserveAspect = preserveAspect;
    now.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    now.color = color;
    // Two owners are the same when neither orders before the other. This works on an expired
    // pointer too, and two empty ones count as equal.
    const bool sameSprite = !builtSprite_.owner_before(sprite) && !sprite.owner_before(builtSprite_);
    if (!hasQuads_ || !sameSprite || !(now == built_)) {
        quads_.Clear();
        BuildQuads(quads_, now.rect, now.pivot);
        built_ = now;
        builtSprite_ = sprite;
        hasQuads_ = true;
        ++quadsVersion_;
    }
}

void Image::BuildQuads(UiMeshBuilder& mesh, Rect r, const Vector2& pivot) const {
    if (!sprite) {
        mesh.AddQuad(r.position(), r.position() + r.size(), Vector2(0.0f), Vector2(1.0f), color);
        return;
    }
    const Vector2 uv0 = sprite->uvMin();
    const Vector2 uv1 = sprite->uvMax();
    if (preserveAspect && sprite->rect().width > 0 && sprite->rect().height > 0) {
        const float spriteAspect = sprite->rect().width / sprite->rect().height;
        const float rectAspect = r.width / std::max(r.height, 1e-6f);
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            // The spare height is shared out by the pivot. A sprite of aspect 2 in a 100 by 100
            // rectangle gets h = 50, and a pivot of 0.5 raises the bottom edge by 25.
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    const Vector4 border = sprite->border();
    if (type == Type::Simple || border == Vector4(0.0f)) {
        mesh.AddQuad(r.position(), r.position() + r.size(), uv0, uv1, color);
        return;
    }
    // Nine patches: border widths in canvas units, shrunk when the rectangle is too small.
    const float scale = std::max(pixelsPerUnitMultiplier, 1e-6f);
    float left = border.x / scale, bottom = border.y / scale, right = border.z / scale, top = border.w / scale;
    // Borders that do not fit shrink in proportion: 30 and 30 in a width of 40 become 20 and 20,
    // leaving no middle column.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The uvs use the full border widths, not the shrunk ones, so a squeezed border still shows
    // its whole part of the sprite.
    const float us[4] = {uv0.x, uv0.x + border.x / tw, uv1.x - border.z / tw, uv1.x};
    const float vs[4] = {uv0.y, uv0.y + border.y / th, uv1.y - border.w / th, uv1.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Columns and rows without extent, from a zero border or a squeezed middle, add no
            // quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
        }
}

} // namespace engine

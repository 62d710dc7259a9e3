/*
 * Feeds an element's rectangle, colour and raster density into its text block, then hands out the
 * glyph quads laid out from them. Each mesh or link request syncs the block before using its
 * layout. Callers that already know the canvas and rectangle can pass them in; otherwise they come
 * from the element itself.
 */
#include "engine/ui/Text.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphTexture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Text::SyncBlock() { SyncBlockIn(canvas(), nullptr); }

void Text::SyncBlockIn(const Canvas* c, const Rect* rect) {
    // With neither a passed rectangle nor a RectTransform, the block keeps the rectangle it had.
    if (rect) {
        block_.SetRect(rect->position(), rect->size());
    } else if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        block_.SetRect(r.position(), r.size());
    }
    block_.SetColor(glm::vec4(color.r, color.g, color.b, color.a));
    block_.SetPixelsPerUnit(c ? c->textPixelsPerUnit() : 1.0f);
}

std::shared_ptr<Texture> Text::mainTexture() const { return GlyphTexture::Shared(); }

void Text::PopulateMesh(UiMeshBuilder& mesh) { AppendGlyphQuads(mesh); }

void Text::PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* canvas, const Rect* rect) {
    if (!canvas || !canvas->IsAlive()) return PopulateMesh(mesh);
    SyncBlockIn(canvas, rect);
    // AppendGlyphQuads() would sync again and replace the passed canvas and rectangle with the
    // element's own.
    AppendLaidOutGlyphQuads(mesh);
}

const UiMeshBuilder* Text::KeptMeshInCanvas(const Canvas* canvas, const Rect* rect, std::uint64_t& version) {
    if (!canvas || !canvas->IsAlive()) SyncBlock();
    else SyncBlockIn(canvas, rect);
    const UiMeshBuilder& quads = LaidOutGlyphQuads();
    // Read after the layout, which may have rebuilt the mesh and changed its version.
    version = block_.MeshVersion();
    return &quads;
}

int Text::FindIntersectingLink(const Vector2& screenPoint) {
    const RectTransform* rt = rectTransform();
    if (!rt) return -1;
    Vector2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*rt, screenPoint, local)) return -1;
    SyncBlock();
    block_.UpdateIfNeeded();
    return block_.FindIntersectingLink(local);
}

std::optional<std::string> Text::LinkIdAt(const Vector2& screenPoint) {
    const int index = FindIntersectingLink(screenPoint);
    if (index < 0) return std::nullopt;
    return block_.GetTextInfo().linkInfo[static_cast<size_t>(index)].id;
}

} // namespace engine

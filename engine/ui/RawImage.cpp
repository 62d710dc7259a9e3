/*
 * Draws a texture as one quad with uvs from uvRect, in the rectangle the caller passes or, when
 * that is null, the one its own RectTransform works out.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::PopulateMesh(UiMeshBuilder& mesh) {
    if (const RectTransform* rt = rectTransform()) AddQuad(mesh, rt->rect());
}

void RawImage::PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas*, const Rect* rect) {
    if (rect) AddQuad(mesh, *rect);
    else PopulateMesh(mesh);
}

void RawImage::AddQuad(UiMeshBuilder& mesh, const Rect& r) const {
    mesh.AddQuad(r.position(), r.position() + r.size(), uvRect.position(), uvRect.position() + uvRect.size(), color);
}

} // namespace engine

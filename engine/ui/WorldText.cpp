/*
 * Keeps the enabled texts in one shared list, which ActiveTexts hands out, and copies each
 * component's rectangle, colour and resolution into its text block, from which the glyph quads are
 * made.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ActiveList.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
ActiveList<WorldText>& Registry() {
    static ActiveList<WorldText> registry;
    return registry;
}
} // namespace

WorldText::WorldText() { block_.SetFontSize(3.6f); }

void WorldText::OnEnable() { Registry().Add(this); }

void WorldText::OnDisable() { Registry().Remove(this); }

void WorldText::ActiveTexts(std::vector<WorldText*>& out) { Registry().Live(out); }

void WorldText::SyncBlock() {
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        block_.SetRect(r.position(), r.size());
    } else {
        // Centred on the object's origin: the default size of 20 by 5 puts the corner at (-10,
        // -2.5).
        block_.SetRect(-size * 0.5f, size);
    }
    block_.SetColor(glm::vec4(color.r, color.g, color.b, color.a));
    block_.SetPixelsPerUnit(pixelsPerUnit);
}

void WorldText::PopulateMesh(UiMeshBuilder& mesh) { AppendGlyphQuads(mesh); }

} // namespace engine

#include "engine/ui/WorldText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<Ref<WorldText>>& Registry() {
    static std::vector<Ref<WorldText>> registry;
    return registry;
}
} // namespace

WorldText::WorldText() { block_.SetFontSize(3.6f); }

void WorldText::OnEnable() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<WorldText>& t) { return !t; });
    if (std::find(reg.begin(), reg.end(), Ref<WorldText>(this)) == reg.end()) reg.emplace_back(this);
}

void WorldText::OnDisable() {
    std::erase_if(Registry(), [this](const Ref<WorldText>& t) { return !t || t.get() == this; });
}

std::vector<WorldText*> WorldText::ActiveTexts() {
    auto& reg = Registry();
    std::erase_if(reg, [](const Ref<WorldText>& t) { return !t; });
    std::vector<WorldText*> out;
    for (const auto& t : reg)
        if (t->isActiveAndEnabled()) out.push_back(t.get());
    return out;
}

void WorldText::SyncBlock() {
    if (const RectTransform* rt = GetComponent<RectTransform>()) {
        const Rect r = rt->rect();
        block_.SetRect(r.position(), r.size());
    } else {
        block_.SetRect(-size * 0.5f, size);
    }
    block_.SetColor(glm::vec4(color.r, color.g, color.b, color.a));
    block_.SetPixelsPerUnit(pixelsPerUnit);
}

void WorldText::PopulateMesh(UiMeshBuilder& mesh) { AppendGlyphQuads(mesh); }

} // namespace engine

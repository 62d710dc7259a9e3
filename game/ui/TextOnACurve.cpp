#include "game/ui/TextOnACurve.h"

#include "engine/ui/TextProperties.h"

namespace game {

void TextOnACurve::Awake() {
    // Interface text or world text, whichever the object carries.
    for (const auto& c : gameObject()->components()) {
        if (c->IsAlive() && dynamic_cast<engine::TextProperties*>(c.get())) {
            m_TextComponent = c.get();
            break;
        }
    }
}

void TextOnACurve::OnEnable() { m_forceUpdate = true; }

engine::TextProperties* TextOnACurve::Text() const {
    return m_TextComponent ? dynamic_cast<engine::TextProperties*>(m_TextComponent.get()) : nullptr;
}

void TextOnACurve::Update() {
    engine::TextProperties* text = Text();
    if (!text) return;
    // Short-circuit order matters: the parameter check also records the values it saw. The last
    // test catches a rebuild by the drawer after this frame's bend (a layout change late in a
    // frame), which would otherwise leave the text flat for good.
    if (!m_forceUpdate && !text->HavePropertiesChanged() && !ParametersHaveChanged() &&
        text->block().MeshVersion() == m_bentMeshVersion)
        return;
    m_forceUpdate = false;

    // Back to the flat layout, then bend it.
    text->ForceMeshUpdate();
    engine::TextInfo& info = text->textInfo();
    if (info.characterCount == 0) {
        m_bentMeshVersion = text->block().MeshVersion();
        return;
    }

    const float left = text->BoundsMin().x;
    const float right = text->BoundsMax().x;
    const float width = right - left;
    for (int i = 0; i < info.characterCount; ++i) {
        const engine::CharacterInfo& ch = info.characterInfo[static_cast<size_t>(i)];
        if (!ch.isVisible || ch.quadCount <= 0) continue;
        if (ch.materialReferenceIndex < 0 || ch.materialReferenceIndex >= static_cast<int>(info.meshInfo.size())) continue;
        std::vector<engine::Vector3>& vertices = info.meshInfo[static_cast<size_t>(ch.materialReferenceIndex)].vertices;
        const auto v = static_cast<size_t>(ch.vertexIndex);
        const size_t count = 4 * static_cast<size_t>(ch.quadCount);
        if (v + count > vertices.size()) continue;

        const float midX = (vertices[v].x + vertices[v + 2].x) * 0.5f;
        const float baseline = ch.baseLine;
        for (size_t k = v; k < v + count; ++k) {
            vertices[k].x -= midX;
            vertices[k].y -= baseline;
        }
        const float zeroToOnePos = width > 0.0f ? (midX - left) / width : 0.5f;
        const engine::Matrix4 m = ComputeTransformationMatrix(engine::Vector3(midX, baseline, 0.0f), zeroToOnePos, info, i);
        for (size_t k = v; k < v + count; ++k) vertices[k] = engine::Vector3(m * engine::Vector4(vertices[k], 1.0f));
    }
    text->UpdateVertexData();
    m_bentMeshVersion = text->block().MeshVersion();
}

}  // namespace game

#include "engine/ui/TextProperties.h"

#include "engine/ui/GlyphTexture.h"

namespace engine {

bool TextProperties::HavePropertiesChanged() {
    SyncBlock();
    return block_.HavePropertiesChanged();
}

void TextProperties::ForceMeshUpdate() {
    SyncBlock();
    block_.ForceMeshUpdate();
}

TextInfo& TextProperties::textInfo() {
    SyncBlock();
    return block_.GetTextInfo();
}

void TextProperties::AppendGlyphQuads(UiMeshBuilder& mesh) {
    SyncBlock();
    AppendLaidOutGlyphQuads(mesh);
}

void TextProperties::AppendLaidOutGlyphQuads(UiMeshBuilder& mesh) {
    block_.UpdateIfNeeded();
    for (const MeshInfo& m : block_.GetTextInfo().meshInfo) {
        for (int v = 0; v + 3 < m.vertexCount; v += 4) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (int k = 0; k < 4; ++k) {
                const glm::vec4& c = m.colors[static_cast<size_t>(v + k)];
                const glm::vec2& uv = m.uvs[static_cast<size_t>(v + k)];
                // Atlas rows run top first; the glyph texture's bottom first.
                mesh.AddVertex(m.vertices[static_cast<size_t>(v + k)], Vector2(uv.x, 1.0f - uv.y), Color(c.r, c.g, c.b, c.a));
            }
            mesh.AddTriangle(base, base + 1, base + 2);
            mesh.AddTriangle(base + 2, base + 3, base);
        }
    }
    // Glyphs rasterised by this build reach the texture before it is drawn.
    GlyphTexture::Sync();
}

} // namespace engine

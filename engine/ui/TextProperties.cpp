/*
 * Keeps a text block's layout in step with its component and converts the resulting glyph meshes
 * into interface quads. Public queries call the subclass's SyncBlock() first, so the block answers
 * for the component's current state. The converted quads stay in quads_ until the block's mesh
 * version changes, and appending copies them into the caller's mesh.
 */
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
    const UiMeshBuilder& quads = LaidOutGlyphQuads();
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), quads.vertices.begin(), quads.vertices.end());
    // In an empty mesh the kept indices already fit. Otherwise they shift: after 8 existing
    // vertices, index 2 becomes 10.
    if (base == 0) {
        mesh.indices.insert(mesh.indices.end(), quads.indices.begin(), quads.indices.end());
    } else {
        for (std::uint32_t i : quads.indices) mesh.indices.push_back(base + i);
    }
}

const UiMeshBuilder& TextProperties::LaidOutGlyphQuads() {
    block_.UpdateIfNeeded();
    // Most texts stay as they are for many frames: their quads are converted once per build.
    if (quadsVersion_ != block_.MeshVersion()) {
        quads_.Clear();
        for (const MeshInfo& m : block_.GetTextInfo().meshInfo) {
            // Whole groups of four only: a vertexCount of 10 gives quads at 0 and 4 and leaves the
            // last two vertices out.
            for (int v = 0; v + 3 < m.vertexCount; v += 4) {
                // Counted over quads_, not over m, because all glyph meshes end up in one vertex
                // list.
                const auto base = static_cast<std::uint32_t>(quads_.vertices.size());
                for (int k = 0; k < 4; ++k) {
                    const glm::vec4& c = m.colors[static_cast<size_t>(v + k)];
                    const glm::vec2& uv = m.uvs[static_cast<size_t>(v + k)];
                    // Atlas rows run top first; the glyph texture's bottom first.
                    quads_.AddVertex(m.vertices[static_cast<size_t>(v + k)], Vector2(uv.x, 1.0f - uv.y),
                                     Color(c.r, c.g, c.b, c.a));
                }
                quads_.AddTriangle(base, base + 1, base + 2);
                quads_.AddTriangle(base + 2, base + 3, base);
            }
        }
        quadsVersion_ = block_.MeshVersion();
    }
    // Glyphs rasterised by this build reach the texture before it is drawn.
    GlyphTexture::Sync();
    return quads_;
}

} // namespace engine

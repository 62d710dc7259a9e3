#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/text/TextBlock.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

class FontAsset;

// What every text component offers, whether it sits on an interface canvas (Text) or stands in
// the 3D scene (WorldText): the string and its style, the laid-out characters, a forced rebuild,
// the changed-since-last-build flag, and the vertex upload after edits (curved text uses these).
// Find it on an object with GetComponent<TextProperties>().
class TextProperties {
public:
    virtual ~TextProperties() = default;

    void SetText(std::string_view utf8) { block_.SetText(utf8); }
    const std::string& text() const { return block_.GetText(); }
    void SetFont(std::shared_ptr<FontAsset> font) { block_.SetFont(std::move(font)); }
    const std::shared_ptr<FontAsset>& font() const { return block_.GetFont(); }
    void SetFontSize(float size) { block_.SetFontSize(size); }
    float fontSize() const { return block_.GetFontSize(); }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
        block_.SetHorizontalAlignment(h);
        block_.SetVerticalAlignment(v);
    }
    HorizontalAlignment horizontalAlignment() const { return block_.GetHorizontalAlignment(); }
    VerticalAlignment verticalAlignment() const { return block_.GetVerticalAlignment(); }
    void SetLineSpacing(float spacing) { block_.SetLineSpacing(spacing); }
    float lineSpacing() const { return block_.GetLineSpacing(); }
    void SetWordWrapping(bool wrap) { block_.SetWordWrapping(wrap); }
    bool wordWrapping() const { return block_.GetWordWrapping(); }
    void SetRichText(bool enabled) { block_.SetRichText(enabled); }
    bool richText() const { return block_.GetRichText(); }
    void SetRightToLeft(bool rightToLeft) { block_.SetRightToLeft(rightToLeft); }
    bool isRightToLeftText() const { return block_.IsRightToLeft(); }
    void SetMargins(const TextMargins& margins) { block_.SetMargins(margins); }
    const TextMargins& margins() const { return block_.GetMargins(); }
    virtual Color textColor() const = 0;
    virtual void SetTextColor(const Color& color) = 0;

    bool HavePropertiesChanged();
    void ForceMeshUpdate();
    // The layout of the last build.
    TextInfo& textInfo();
    glm::vec2 BoundsMin() const { return block_.BoundsMin(); }
    glm::vec2 BoundsMax() const { return block_.BoundsMax(); }
    // Call after editing textInfo().meshInfo vertices: the drawer takes them as they are.
    void UpdateVertexData() { block_.UpdateVertexData(); }
    // The link under a point of the text's local space: its index in textInfo().linkInfo, or -1.
    int FindIntersectingLinkLocal(const Vector2& localPoint) const { return block_.FindIntersectingLink(localPoint); }

    TextBlock& block() { return block_; }
    const TextBlock& block() const { return block_; }

protected:
    // Lays the text out when needed and appends its glyph quads (uv on the glyph texture).
    void AppendGlyphQuads(UiMeshBuilder& mesh);
    // The same after the block was synced.
    void AppendLaidOutGlyphQuads(UiMeshBuilder& mesh);
    // The glyph quads of the synced block, laid out when needed, as kept until its next build or
    // vertex edit (whose MeshVersion() they then carry).
    const UiMeshBuilder& LaidOutGlyphQuads();
    // Pushes the rectangle, colour and raster resolution of the component into the block.
    virtual void SyncBlock() = 0;

    TextBlock block_;

private:
    // The glyph quads in the interface's form, for the build (and vertex edit) of quadsVersion_.
    UiMeshBuilder quads_;
    std::uint64_t quadsVersion_ = 0;
};

} // namespace engine

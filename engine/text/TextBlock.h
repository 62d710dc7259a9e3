#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/text/TextInfo.h"
#include "engine/text/TextSettings.h"

namespace engine {

class FontAsset;
class GlyphAtlas;

// A string with its settings and its laid-out mesh. Setters only mark the block changed; the
// layout is rebuilt by ForceMeshUpdate() (or UpdateIfNeeded()), so code may edit the built
// vertices (curved text does) until the next change. Whoever draws it re-uploads the vertices
// when MeshVersion() moves.
class TextBlock {
public:
    TextBlock();

    void SetText(std::string_view utf8);
    const std::string& GetText() const { return text; }

    void SetFont(std::shared_ptr<FontAsset> font);
    const std::shared_ptr<FontAsset>& GetFont() const { return settings.font; }
    void SetFontSize(float size);
    float GetFontSize() const { return settings.fontSize; }
    void SetColor(const glm::vec4& color);
    const glm::vec4& GetColor() const { return settings.color; }
    void SetHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment GetHorizontalAlignment() const { return settings.horizontalAlignment; }
    void SetVerticalAlignment(VerticalAlignment alignment);
    VerticalAlignment GetVerticalAlignment() const { return settings.verticalAlignment; }
    void SetLineSpacing(float spacing);
    float GetLineSpacing() const { return settings.lineSpacing; }
    void SetWordWrapping(bool wrap);
    bool GetWordWrapping() const { return settings.wordWrapping; }
    void SetRichText(bool enabled);
    bool GetRichText() const { return settings.richText; }
    void SetRightToLeft(bool rightToLeft);
    bool IsRightToLeft() const { return settings.isRightToLeftText; }
    // The rectangle to lay out in: lower-left corner and size in local units.
    void SetRect(const glm::vec2& min, const glm::vec2& size);
    void SetMargins(const TextMargins& margins);
    const TextMargins& GetMargins() const { return settings.margins; }
    void SetPixelsPerUnit(float pixelsPerUnit);
    const TextSettings& Settings() const { return settings; }
    void SetSettings(const TextSettings& newSettings);

    // A property changed since the last build, or the shared glyph atlas was rebuilt since.
    bool HavePropertiesChanged() const;
    // Lays the text out now, whatever changed.
    void ForceMeshUpdate();
    // Lays it out when HavePropertiesChanged(); returns whether it did.
    bool UpdateIfNeeded();

    // The result of the last build (laid out by the first call when never built).
    TextInfo& GetTextInfo();
    const TextInfo& GetTextInfo() const;
    // Bounds of all characters of the last build.
    glm::vec2 BoundsMin() const { return info.boundsMin; }
    glm::vec2 BoundsMax() const { return info.boundsMax; }
    // The displayed text without tags (as of the last build).
    const std::u32string& DisplayedText() const { return displayed; }

    // Tells the drawer that the built vertices were edited.
    void UpdateVertexData();
    uint64_t MeshVersion() const { return meshVersion; }
    uint64_t AtlasGeneration() const { return builtGeneration; }

    // The link whose characters contain a local point: its index in TextInfo::linkInfo, or -1.
    int FindIntersectingLink(const glm::vec2& localPoint) const;
    std::optional<std::string> LinkIdAt(const glm::vec2& localPoint) const;

    // The atlas every text draws from.
    static GlyphAtlas& Atlas();

private:
    void Build();

    std::string text;
    TextSettings settings;
    TextInfo info;
    std::u32string displayed;
    bool propertiesChanged = true;
    bool built = false;
    uint64_t builtGeneration = 0;
    uint64_t meshVersion = 0;
};

} // namespace engine

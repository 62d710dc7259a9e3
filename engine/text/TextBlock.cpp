/*
 * Keeps a string with its settings, lays it out on request and finds the link under a point.
 * Setters only raise propertiesChanged; Build decodes the UTF-8, parses the tags, runs the layout
 * and then lowers the flag. All blocks share one layout object, the font catalog's atlas and one
 * counter for mesh versions. Link queries read the last build, so they lag behind setters until
 * the block is laid out again.
 */
#include "engine/text/TextBlock.h"

#include "engine/text/FontCatalog.h"
#include "engine/text/RichTextParser.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {
// Created on first use and never deleted, so no destructor runs for it at exit.
TextLayout& SharedLayout() {
    static TextLayout* layout = new TextLayout(FontCatalog::Shared());
    return *layout;
}

// Mesh versions are unique over all blocks: a drawer's cached version never matches another
// block's build, even after a block is assigned over.
uint64_t NextMeshVersion() {
    // The first version handed out is 1, so 0 remains the mark of a block neither built nor
    // reported as edited. The counter is a plain integer and needs its callers on one thread.
    static uint64_t last = 0;
    return ++last;
}

// Only ever raises changed, so several calls in a row, as in SetRect, add up and an equal value
// cannot cancel an earlier change.
template <typename T>
void Assign(T& field, const T& value, bool& changed) {
    if (!(field == value)) {
        field = value;
        changed = true;
    }
}
} // namespace

TextBlock::TextBlock() = default;

GlyphAtlas& TextBlock::Atlas() { return FontCatalog::Shared().Atlas(); }

void TextBlock::SetText(std::string_view utf8) {
    if (text != utf8) {
        text.assign(utf8);
        propertiesChanged = true;
    }
}

void TextBlock::SetFont(std::shared_ptr<FontAsset> font) { Assign(settings.font, font, propertiesChanged); }
void TextBlock::SetFontSize(float size) { Assign(settings.fontSize, size, propertiesChanged); }
void TextBlock::SetColor(const glm::vec4& color) { Assign(settings.color, color, propertiesChanged); }
void TextBlock::SetHorizontalAlignment(HorizontalAlignment a) { Assign(settings.horizontalAlignment, a, propertiesChanged); }
void TextBlock::SetVerticalAlignment(VerticalAlignment a) { Assign(settings.verticalAlignment, a, propertiesChanged); }
void TextBlock::SetLineSpacing(float spacing) { Assign(settings.lineSpacing, spacing, propertiesChanged); }
void TextBlock::SetWordWrapping(bool wrap) { Assign(settings.wordWrapping, wrap, propertiesChanged); }
void TextBlock::SetRichText(bool enabled) { Assign(settings.richText, enabled, propertiesChanged); }
void TextBlock::SetRightToLeft(bool rtl) { Assign(settings.isRightToLeftText, rtl, propertiesChanged); }
void TextBlock::SetRect(const glm::vec2& min, const glm::vec2& size) {
    Assign(settings.rectMin, min, propertiesChanged);
    Assign(settings.rectSize, size, propertiesChanged);
}
void TextBlock::SetMargins(const TextMargins& margins) { Assign(settings.margins, margins, propertiesChanged); }
void TextBlock::SetPixelsPerUnit(float ppu) { Assign(settings.pixelsPerUnit, ppu, propertiesChanged); }
void TextBlock::SetSettings(const TextSettings& s) { Assign(settings, s, propertiesChanged); }

bool TextBlock::HavePropertiesChanged() const {
    return propertiesChanged || !built || builtGeneration != FontCatalog::Shared().Atlas().Generation();
}

void TextBlock::Build() {
    const ParsedText parsed = RichTextParser::Parse(Utf8::Decode(text), settings.richText);
    SharedLayout().Build(parsed, settings, info);
    displayed = parsed.text;
    // Read after the layout, so that a generation change during the layout itself does not make
    // this fresh build look outdated.
    builtGeneration = FontCatalog::Shared().Atlas().Generation();
    propertiesChanged = false;
    built = true;
    meshVersion = NextMeshVersion();
}

void TextBlock::ForceMeshUpdate() { Build(); }

// Moves the version without a layout, so edited vertices survive and propertiesChanged keeps its
// value.
void TextBlock::UpdateVertexData() { meshVersion = NextMeshVersion(); }

bool TextBlock::UpdateIfNeeded() {
    if (!HavePropertiesChanged()) return false;
    Build();
    return true;
}

TextInfo& TextBlock::GetTextInfo() {
    // Checks built only: pending changes do not cause a layout here, so call UpdateIfNeeded()
    // first when they must show.
    if (!built) Build();
    return info;
}

// Cannot build, so before the first build it returns an empty result.
const TextInfo& TextBlock::GetTextInfo() const { return info; }

int TextBlock::FindIntersectingLink(const glm::vec2& point) const {
    for (size_t l = 0; l < info.linkInfo.size(); ++l) {
        const LinkInfo& link = info.linkInfo[l];
        for (int c = link.firstCharacterIndex; c < link.firstCharacterIndex + link.characterCount; ++c) {
            // Skips link positions for which the layout holds no character.
            if (c < 0 || c >= static_cast<int>(info.characterInfo.size())) continue;
            const CharacterInfo& ci = info.characterInfo[static_cast<size_t>(c)];
            // Tests each character's own box, edges included, so a link that wraps over lines is
            // not hit in the space between its parts. Where boxes of two links touch, the earlier
            // link wins.
            if (point.x >= ci.bottomLeft.x && point.x <= ci.topRight.x && point.y >= ci.bottomLeft.y &&
                point.y <= ci.topRight.y)
                return static_cast<int>(l);
        }
    }
    return -1;
}

std::optional<std::string> TextBlock::LinkIdAt(const glm::vec2& point) const {
    const int index = FindIntersectingLink(point);
    if (index < 0) return std::nullopt;
    // Returns a copy of the id, which stays valid after the next build.
    return info.linkInfo[static_cast<size_t>(index)].id;
}

} // namespace engine

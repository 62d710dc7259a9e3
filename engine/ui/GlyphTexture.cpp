#include "engine/ui/GlyphTexture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/render/TexelRows.h"
#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextBlock.h"

namespace engine {

namespace {
std::shared_ptr<Texture2D>& Holder() {
    static std::shared_ptr<Texture2D> texture;
    return texture;
}
// The atlas's coverage as the texture's rows, handed over only when a back end uploads them,
// and the texture rows changed since.
class AtlasRows : public TexelRows {
public:
    void Add(int first, int last) {
        if (first >= last) return;
        if (first_ >= last_) {
            first_ = first;
            last_ = last;
        } else {
            first_ = std::min(first_, first);
            last_ = std::max(last_, last);
        }
    }
    void ChangedRows(int& first, int& last) const override {
        first = first_;
        last = last_;
    }
    bool CoverageOnly() const override { return true; }
    void WriteRows(int first, int last, std::uint8_t* coverage) const override {
        const GlyphAtlas& atlas = TextBlock::Atlas();
        const int w = atlas.Width(), h = atlas.Height();
        for (int row = first; row < last; ++row) {
            // Texture rows run bottom first, atlas rows top first.
            const std::uint8_t* src = &atlas.Pixels()[static_cast<size_t>(h - 1 - row) * w];
            std::memcpy(coverage + static_cast<size_t>(row - first) * w, src, static_cast<size_t>(w));
        }
    }
    void RowsTaken() override { first_ = last_ = 0; }

private:
    int first_ = 0, last_ = 0;
};

AtlasRows& Rows() {
    static AtlasRows rows;
    return rows;
}
} // namespace

void GlyphTexture::Sync() {
    GlyphAtlas& atlas = TextBlock::Atlas();
    auto& texture = Holder();
    // A new or resized texture takes every row; otherwise only the rows new glyphs went to.
    int first = atlas.DirtyRowBegin(), last = atlas.DirtyRowEnd();
    if (!texture) {
        texture = std::make_shared<Texture2D>(atlas.Width(), atlas.Height(), &Rows());
        texture->name = "GlyphAtlas";
        texture->wrapMode = TextureWrapMode::Clamp;
        first = 0;
        last = atlas.Height();
    } else if (!atlas.IsDirty()) {
        return;
    }
    if (texture->width() != atlas.Width() || texture->height() != atlas.Height()) {
        texture->Resize(atlas.Width(), atlas.Height());
        first = 0;
        last = atlas.Height();
    }
    const int h = atlas.Height();
    Rows().Add(h - std::min(last, h), h - std::max(first, 0));
    texture->Apply();
    atlas.ClearDirty();
}

std::shared_ptr<Texture2D> GlyphTexture::Shared() {
    Sync();
    return Holder();
}

} // namespace engine

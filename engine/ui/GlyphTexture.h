#pragma once

#include <memory>

namespace engine {

class Texture2D;

// The shared glyph atlas of the text pipeline as a texture the renderer can draw: white, with
// the glyph coverage as alpha, rows bottom to top like every Texture2D. It keeps no CPU copy:
// the back end takes the atlas's rows that new glyphs went to when it uploads them, as one
// channel of coverage (Texture2D::texelRows).
class GlyphTexture {
public:
    static std::shared_ptr<Texture2D> Shared();
    // Brings the texture up to date with the atlas (cheap when nothing changed).
    static void Sync();
};

} // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// The texels of a texture that keeps no CPU copy of them, written row by row when a back end
// uploads them (the glyph texture hands over its atlas's coverage so). Rows run bottom to top.
class TexelRows {
public:
    // RGBA8 texels, or one byte of coverage each for a white texture with that alpha.
    virtual bool CoverageOnly() const = 0;
    // The rows [first, last) changed since a back end last took them (none when first >= last).
    virtual void ChangedRows(int& first, int& last) const = 0;
    // Writes rows [first, last), the lowest first, width * 4 bytes a row (width bytes of coverage).
    virtual void WriteRows(int first, int last, std::uint8_t* rgba) const = 0;
    // A back end holds the changed rows now.
    virtual void RowsTaken() = 0;

protected:
    ~TexelRows() = default;
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// The texels of a texture that keeps no CPU copy of them, written row by row when a back end
// uploads them (the glyph texture expands its atlas's coverage so). Rows run bottom to top.
class TexelRows {
public:
    // The rows [first, last) changed since a back end last took them (none when first >= last).
    virtual void ChangedRows(int& first, int& last) const = 0;
    // Writes rows [first, last) as RGBA8, the lowest first, width * 4 bytes a row.
    virtual void WriteRows(int first, int last, std::uint8_t* rgba) const = 0;
    // A back end holds the changed rows now.
    virtual void RowsTaken() = 0;

protected:
    ~TexelRows() = default;
};

}  // namespace engine

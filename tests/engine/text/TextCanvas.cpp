/*
 * Paints laid-out text into an RGBA byte buffer on the CPU and measures or saves the result. The
 * constructor floods the buffer with the background, and each Draw call blends glyph quads over
 * what is already there, so several texts can be layered. Coverage comes from the atlas by nearest
 * texel and colour from the quad's first vertex. The ink counts compare pixels with the
 * constructor's background, so they stay meaningful after any number of draws.
 */
#include "TextCanvas.h"

#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

TextCanvas::TextCanvas(int width, int height, glm::vec4 background)
    : width(width), height(height), background(background), rgba(static_cast<size_t>(width) * height * 4) {
    // Channels are expected in 0..1, as the result is narrowed to a byte: 0.5 gives lround(127.5)
    // = 128.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        for (int c = 0; c < 4; ++c) rgba[i + c] = static_cast<uint8_t>(std::lround(background[c] * 255.0f));
    }
}

void TextCanvas::Draw(const engine::TextInfo& info, const engine::GlyphAtlas& atlas, glm::vec2 origin) {
    for (const engine::MeshInfo& mesh : info.meshInfo) {
        // Vertices come in fours, and corners 0 and 2 are diagonal opposites. A trailing group of
        // fewer than four is passed over.
        for (int v = 0; v + 3 < mesh.vertexCount; v += 4) {
            // Axis-aligned quads: bottom-left and top-right corners with their uvs.
            const glm::vec3 bl = mesh.vertices[static_cast<size_t>(v)];
            const glm::vec3 tr = mesh.vertices[static_cast<size_t>(v + 2)];
            const glm::vec2 uvBl = mesh.uvs[static_cast<size_t>(v)];
            const glm::vec2 uvTr = mesh.uvs[static_cast<size_t>(v + 2)];
            const glm::vec4 color = mesh.colors[static_cast<size_t>(v)];
            const int x0 = static_cast<int>(std::floor(origin.x + bl.x));
            const int x1 = static_cast<int>(std::ceil(origin.x + tr.x));
            // Picture rows grow downwards while text y grows upwards, so the quad's top gives the
            // smaller row. With origin.y 50 and a quad from -3 to 12.5, rows 37 to 52 are visited.
            const int y0 = static_cast<int>(std::floor(origin.y - tr.y));
            const int y1 = static_cast<int>(std::ceil(origin.y - bl.y));
            for (int py = std::max(0, y0); py < std::min(height, y1); ++py) {
                for (int px = std::max(0, x0); px < std::min(width, x1); ++px) {
                    const float fx = (static_cast<float>(px) + 0.5f - origin.x - bl.x) / (tr.x - bl.x);
                    const float fy = (origin.y - (static_cast<float>(py) + 0.5f) - bl.y) / (tr.y - bl.y);
                    // The pixel box was rounded outwards, so edge pixels whose centres lie outside
                    // the quad are dropped here.
                    if (fx < 0 || fx > 1 || fy < 0 || fy > 1) continue;
                    const float u = uvBl.x + (uvTr.x - uvBl.x) * fx;
                    const float w = uvBl.y + (uvTr.y - uvBl.y) * fy;
                    const int ax = std::clamp(static_cast<int>(u * static_cast<float>(atlas.Width())), 0, atlas.Width() - 1);
                    const int ay = std::clamp(static_cast<int>(w * static_cast<float>(atlas.Height())), 0, atlas.Height() - 1);
                    const float coverage = static_cast<float>(atlas.PixelAt(ax, ay)) / 255.0f * color.a;
                    if (coverage <= 0) continue;
                    uint8_t* dst = &rgba[(static_cast<size_t>(py) * width + px) * 4];
                    // Only the three colour channels are blended; alpha keeps the background's
                    // value.
                    for (int c = 0; c < 3; ++c) {
                        const float d = static_cast<float>(dst[c]) / 255.0f;
                        dst[c] = static_cast<uint8_t>(std::lround((d + (color[c] - d) * coverage) * 255.0f));
                    }
                }
            }
        }
    }
}

int TextCanvas::InkInRect(int left, int top, int right, int bottom) const {
    int ink = 0;
    const uint8_t bg[3] = {static_cast<uint8_t>(std::lround(background.r * 255)),
                           static_cast<uint8_t>(std::lround(background.g * 255)),
                           static_cast<uint8_t>(std::lround(background.b * 255))};
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y) {
        for (int x = std::max(0, left); x < std::min(width, right); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // The summed difference must exceed 96, so faint antialiased edges are not ink: 32 in
            // each channel is ignored, 33 in each counts.
            if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 96) ++ink;
        }
    }
    return ink;
}

int TextCanvas::InkInRows(int top, int bottom) const { return InkInRect(0, top, width, bottom); }

// Rows are tightly packed, so the stride is width * 4 bytes. Returns false when the writer reports
// failure.
bool TextCanvas::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

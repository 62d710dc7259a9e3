#include "engine/ui/SpriteShapes.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

constexpr int kSamples = 4;  // per axis and pixel

float SampleOffset(int s) { return (static_cast<float>(s) + 0.5f) / kSamples; }

std::uint8_t Coverage(int hits) { return static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples)); }

// One texture per shape and size, shared by every image that shows it while any does.
using ShapeKey = std::tuple<int, int, int, float, int, float>;  // kind, width, height, radius, points, ratio

template <class Make>
std::shared_ptr<Texture2D> Cached(const ShapeKey& key, Make&& make) {
    static std::map<ShapeKey, std::weak_ptr<Texture2D>> cache;
    std::weak_ptr<Texture2D>& slot = cache[key];
    // A texture whose pixels went to the back end can no longer be read, and a caller may read.
    if (auto t = slot.lock(); t && t->isReadable()) return t;
    auto t = make();
    slot = t;
    return t;
}

std::shared_ptr<Texture2D> NewTexture(int width, int height) {
    auto texture = std::make_shared<Texture2D>(width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 255));
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->ReleasePixelsAfterUpload();
    return texture;
}

void SetAlpha(Texture2D& t, int x, int y, std::uint8_t a) { t.mutablePixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3] = a; }

// Coverage of a pixel by the disc of radius r around (cx, cy), sampled kSamples^2 times; pixels
// wholly inside or outside the disc are known without sampling.
std::uint8_t DiscCoverage(int x, int y, float cx, float cy, float r) {
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    const float nx = std::clamp(cx, x0, x0 + 1.0f) - cx, ny = std::clamp(cy, y0, y0 + 1.0f) - cy;
    const float fx = std::max(std::fabs(x0 - cx), std::fabs(x0 + 1.0f - cx));
    const float fy = std::max(std::fabs(y0 - cy), std::fabs(y0 + 1.0f - cy));
    const float r2 = r * r, margin = 1e-3f * (1.0f + r2);
    if (nx * nx + ny * ny > r2 + margin) return 0;
    if (fx * fx + fy * fy < r2 - margin) return 255;
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const float dx = x0 + SampleOffset(sx) - cx, dy = y0 + SampleOffset(sy) - cy;
            if (dx * dx + dy * dy <= r2) ++hits;
        }
    return Coverage(hits);
}

// A polygon by even-odd crossings, row of samples by row: each sample counts the edges crossing
// its row to its right.
void RasterisePolygon(Texture2D& t, const std::vector<Vector2>& poly) {
    const int w = t.width(), h = t.height();
    std::vector<int> hits(static_cast<size_t>(w));
    std::vector<float> crossings;
    for (int y = 0; y < h; ++y) {
        std::fill(hits.begin(), hits.end(), 0);
        for (int sy = 0; sy < kSamples; ++sy) {
            const float py = static_cast<float>(y) + SampleOffset(sy);
            crossings.clear();
            for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const Vector2& a = poly[i];
                const Vector2& b = poly[j];
                if ((a.y > py) != (b.y > py)) crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
            }
            std::sort(crossings.begin(), crossings.end());
            // Samples run left to right, so the crossings left of them only grow.
            std::size_t left = 0;
            for (int x = 0; x < w; ++x)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = static_cast<float>(x) + SampleOffset(sx);
                    while (left < crossings.size() && crossings[left] <= px) ++left;
                    if ((crossings.size() - left) % 2 == 1) ++hits[static_cast<size_t>(x)];
                }
        }
        for (int x = 0; x < w; ++x) SetAlpha(t, x, y, Coverage(hits[static_cast<size_t>(x)]));
    }
}

// Coverage of a pixel by a rectangle of w x h whose corners are rounded with radius r.
std::uint8_t RoundedCoverage(int x, int y, float w, float h, float r) {
    const float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    // Within the straight middle band of either axis every sample is inside.
    if ((x0 >= r && x0 + 1.0f <= w - r) || (y0 >= r && y0 + 1.0f <= h - r)) return 255;
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const float px = x0 + SampleOffset(sx), py = y0 + SampleOffset(sy);
            const float dx = px - std::clamp(px, r, w - r), dy = py - std::clamp(py, r, h - r);
            if (dx * dx + dy * dy <= r * r) ++hits;
        }
    return Coverage(hits);
}

} // namespace

// Only the corners and a strip of plain middle are drawn: slicing stretches the middle to any
// size. Along an axis too short to gain from it the texture keeps its full size.
std::shared_ptr<Sprite> SpriteShapes::RoundedRectangle(int width, int height, float radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float r = std::clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
    const int border = static_cast<int>(std::ceil(r));
    // One texel more than the corner, so that the middle's samples never reach a corner texel.
    const int sliced = 2 * (border + 1) + 1;
    const int tw = std::min(width, sliced), th = std::min(height, sliced);
    auto texture = Cached({0, tw, th, r, 0, 0.0f}, [&] {
        auto t = NewTexture(tw, th);
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x)
                SetAlpha(*t, x, y, RoundedCoverage(x, y, static_cast<float>(tw), static_cast<float>(th), r));
        return t;
    });
    const float bx = static_cast<float>(tw < width ? border + 1 : border);
    const float by = static_cast<float>(th < height ? border + 1 : border);
    return std::make_shared<Sprite>(texture, Rect(0, 0, static_cast<float>(tw), static_cast<float>(th)), Vector4(bx, by, bx, by),
                                    100.0f, "RoundedRectangle");
}

std::shared_ptr<Sprite> SpriteShapes::Circle(int diameter) {
    diameter = std::max(diameter, 1);
    auto texture = Cached({1, diameter, diameter, 0.0f, 0, 0.0f}, [&] {
        auto t = NewTexture(diameter, diameter);
        const float r = static_cast<float>(diameter) * 0.5f;
        for (int y = 0; y < diameter; ++y)
            for (int x = 0; x < diameter; ++x) SetAlpha(*t, x, y, DiscCoverage(x, y, r, r, r));
        return t;
    });
    return Sprite::Create(texture, Vector4(0.0f), "Circle");
}

std::shared_ptr<Sprite> SpriteShapes::Star(int size, int points, float innerRatio) {
    size = std::max(size, 1);
    points = std::max(points, 3);
    const float ratio = std::clamp(innerRatio, 0.05f, 1.0f);
    auto texture = Cached({2, size, size, 0.0f, points, ratio}, [&] {
        const float outer = static_cast<float>(size) * 0.5f;
        const float inner = outer * ratio;
        std::vector<Vector2> poly;
        for (int i = 0; i < points * 2; ++i) {
            // First point straight up.
            const float angle = 1.5707964f + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
            const float radius = (i % 2 == 0) ? outer : inner;
            poly.emplace_back(outer + std::cos(angle) * radius, outer + std::sin(angle) * radius);
        }
        auto t = NewTexture(size, size);
        RasterisePolygon(*t, poly);
        return t;
    });
    return Sprite::Create(texture, Vector4(0.0f), "Star");
}

std::shared_ptr<Sprite> SpriteShapes::Arrow(int width, int height) {
    width = std::max(width, 2);
    height = std::max(height, 2);
    auto texture = Cached({3, width, height, 0.0f, 0, 0.0f}, [&] {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float headStart = w * 0.55f;
        const std::vector<Vector2> poly = {
            {0, h / 3}, {headStart, h / 3}, {headStart, 0}, {w, h / 2}, {headStart, h}, {headStart, 2 * h / 3}, {0, 2 * h / 3},
        };
        auto t = NewTexture(width, height);
        RasterisePolygon(*t, poly);
        return t;
    });
    return Sprite::Create(texture, Vector4(0.0f), "Arrow");
}

} // namespace engine

#include "engine/ui/SpriteShapes.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {

namespace {

constexpr int kSamples = 4;  // per axis and pixel

// Coverage of each pixel by inside(x, y) (pixel units, y up), sampled kSamples^2 times.
std::shared_ptr<Texture2D> Rasterise(int width, int height, const std::function<bool(float, float)>& inside) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                               static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples))
                        ++hits;
            rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples));
        }
    }
    auto texture = std::make_shared<Texture2D>(width, height, std::move(rgba));
    texture->wrapMode = TextureWrapMode::Clamp;
    return texture;
}

bool InPolygon(const std::vector<Vector2>& poly, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace

std::shared_ptr<Sprite> SpriteShapes::RoundedRectangle(int width, int height, float radius) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const float r = std::clamp(radius, 0.0f, static_cast<float>(std::min(width, height)) * 0.5f);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    auto texture = Rasterise(width, height, [=](float x, float y) {
        const float cx = std::clamp(x, r, w - r);
        const float cy = std::clamp(y, r, h - r);
        const float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    });
    const float b = std::ceil(r);
    return std::make_shared<Sprite>(texture, Rect(0, 0, w, h), Vector4(b, b, b, b), 100.0f, "RoundedRectangle");
}

std::shared_ptr<Sprite> SpriteShapes::Circle(int diameter) {
    diameter = std::max(diameter, 1);
    const float r = static_cast<float>(diameter) * 0.5f;
    auto texture = Rasterise(diameter, diameter, [=](float x, float y) {
        const float dx = x - r, dy = y - r;
        return dx * dx + dy * dy <= r * r;
    });
    return Sprite::Create(texture, Vector4(0.0f), "Circle");
}

std::shared_ptr<Sprite> SpriteShapes::Star(int size, int points, float innerRatio) {
    size = std::max(size, 1);
    points = std::max(points, 3);
    const float outer = static_cast<float>(size) * 0.5f;
    const float inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
    std::vector<Vector2> poly;
    for (int i = 0; i < points * 2; ++i) {
        // First point straight up.
        const float angle = 1.5707964f + static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        const float radius = (i % 2 == 0) ? outer : inner;
        poly.emplace_back(outer + std::cos(angle) * radius, outer + std::sin(angle) * radius);
    }
    auto texture = Rasterise(size, size, [&](float x, float y) { return InPolygon(poly, x, y); });
    return Sprite::Create(texture, Vector4(0.0f), "Star");
}

std::shared_ptr<Sprite> SpriteShapes::Arrow(int width, int height) {
    width = std::max(width, 2);
    height = std::max(height, 2);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float headStart = w * 0.55f;
    const std::vector<Vector2> poly = {
        {0, h / 3}, {headStart, h / 3}, {headStart, 0}, {w, h / 2}, {headStart, h}, {headStart, 2 * h / 3}, {0, 2 * h / 3},
    };
    auto texture = Rasterise(width, height, [&](float x, float y) { return InPolygon(poly, x, y); });
    return Sprite::Create(texture, Vector4(0.0f), "Arrow");
}

} // namespace engine

#include "engine/render/NullRenderBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

int CountTriangles(const DrawItem& item) {
    if (!item.mesh || item.subMesh < 0 || item.subMesh >= item.mesh->subMeshCount()) return 0;
    return static_cast<int>(item.mesh->subMeshes()[item.subMesh].indexCount / 3);
}
}  // namespace

NullRenderBackend::Picture& NullRenderBackend::PictureOf(const RenderTexture* target) {
    Picture& p = target ? targets_[target->id()] : screen_;
    const int w = target ? target->width() : screen_.width;
    const int h = target ? target->height() : screen_.height;
    if (p.width != w || p.height != h || p.rgba.size() != static_cast<std::size_t>(w) * h * 4) {
        p.width = w;
        p.height = h;
        p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        p.pending.clear();
    }
    return p;
}

void NullRenderBackend::BeginFrame(int screenWidth, int screenHeight) {
    screen_.width = std::max(screenWidth, 0);
    screen_.height = std::max(screenHeight, 0);
    PictureOf(nullptr);
    current_ = FrameStats{};
    views_.clear();
}

void NullRenderBackend::DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) {
    ++current_.views;
    for (const auto& i : items.opaque) {
        ++current_.drawCalls;
        current_.triangles += CountTriangles(i);
    }
    for (const auto& i : items.transparent) {
        ++current_.drawCalls;
        current_.triangles += CountTriangles(i);
    }
    const LightShadows shadows = light.enabled ? light.shadows : LightShadows::None;
    if (shadows != LightShadows::None) {
        for (const auto& i : items.shadowCasters) {
            ++current_.shadowDrawCalls;
            current_.shadowTriangles += CountTriangles(i);
        }
    }
    views_.push_back(ViewRecord{view, shadows, static_cast<int>(items.opaque.size()), static_cast<int>(items.transparent.size()),
                                static_cast<int>(items.shadowCasters.size())});
    if (view.target) const_cast<RenderTexture*>(view.target)->MarkCreated();
    if (!view.clearColor) return;
    // The picture a frame leaves: the clear colour over the view's rectangle.
    Picture& p = PictureOf(view.target);
    Fill f{std::clamp(view.viewport.x, 0, p.width), std::clamp(view.viewport.y, 0, p.height),
           std::clamp(view.viewport.x + view.viewport.width, 0, p.width), std::clamp(view.viewport.y + view.viewport.height, 0, p.height),
           {ToByte(view.background.r), ToByte(view.background.g), ToByte(view.background.b), ToByte(view.background.a)}};
    if (f.x0 == 0 && f.y0 == 0 && f.x1 == p.width && f.y1 == p.height) p.pending.clear();  // covers all before it
    p.pending.push_back(f);
    if (p.pending.size() > 32) Paint(p);
}

void NullRenderBackend::Paint(Picture& p) {
    for (const Fill& f : p.pending)
        for (int y = f.y0; y < f.y1; ++y)
            for (int x = f.x0; x < f.x1; ++x) std::copy_n(f.rgba, 4, &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4]);
    p.pending.clear();
}

void NullRenderBackend::EndFrame() {
    last_ = current_;
    lastViews_.swap(views_);
}

bool NullRenderBackend::ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    Picture& p = PictureOf(source);
    Paint(p);
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > p.width || y + height > p.height) return false;
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int row = 0; row < height; ++row)
        std::copy_n(&p.rgba[(static_cast<std::size_t>(y + row) * p.width + x) * 4], static_cast<std::size_t>(width) * 4,
                    &rgba[static_cast<std::size_t>(row) * width * 4]);
    return true;
}

void NullRenderBackend::ForgetTexture(std::uint64_t id) { targets_.erase(id); }

}  // namespace engine

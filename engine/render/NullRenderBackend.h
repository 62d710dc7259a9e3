#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Draws nothing but keeps what a frame would leave: the views it was asked to draw with their
// item counts, and each target's picture as its clear colour. Headless runs and tests use it.
class NullRenderBackend : public RenderBackend {
public:
    struct ViewRecord {
        ViewSetup view;
        LightShadows shadows = LightShadows::None;
        int opaque = 0, transparent = 0, shadowCasters = 0;
    };

    std::string_view name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void BeginFrame(int screenWidth, int screenHeight) override;
    void DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) override;
    void EndFrame() override;
    bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) override;
    void ForgetTexture(std::uint64_t id) override;

    // The views of the last finished frame, in draw order.
    const std::vector<ViewRecord>& lastViews() const { return lastViews_; }

private:
    // Clears are kept as a list and painted only when someone reads the picture, so headless
    // frames do not pay for filling a screen-sized buffer.
    struct Fill {
        int x0, y0, x1, y1;
        std::uint8_t rgba[4];
    };
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
        std::vector<Fill> pending;
    };
    Picture& PictureOf(const RenderTexture* target);
    static void Paint(Picture& p);

    Picture screen_;
    std::unordered_map<std::uint64_t, Picture> targets_;
    std::vector<ViewRecord> views_;
    std::vector<ViewRecord> lastViews_;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/RenderFrameData.h"

namespace engine {

// What draws a frame: OpenGL 3.3 with a window or offscreen, or the null back end that keeps the
// same state on the CPU and draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual std::string_view name() const = 0;
    virtual bool drawsPixels() const = 0;

    // Size of the screen's drawable in pixels for this frame.
    virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
    virtual void DrawView(const ViewSetup& view, const LightSetup& light, const ViewItems& items) = 0;
    virtual void EndFrame() = 0;

    // RGBA8 rows bottom to top of the target (the screen when null). False if it cannot be read.
    virtual bool ReadPixels(const RenderTexture* source, int x, int y, int width, int height,
                            std::vector<std::uint8_t>& rgba) = 0;

    // Assets going away: the back end drops whatever it made for them.
    virtual void ForgetMesh(std::uint64_t /*id*/) {}
    virtual void ForgetTexture(std::uint64_t /*id*/) {}

    const FrameStats& lastFrame() const { return last_; }

protected:
    FrameStats current_;
    FrameStats last_;
};

}  // namespace engine

#include "engine/render/Graphics.h"

#include "engine/render/NullRenderBackend.h"

namespace engine {

namespace {
// Never destroyed: assets freed during static destruction still find a back end to notify.
RenderBackend*& CurrentSlot() {
    static RenderBackend* current = nullptr;
    return current;
}
RenderBackend& Fallback() {
    static auto* fallback = new NullRenderBackend();
    return *fallback;
}
}  // namespace

RenderBackend& Graphics::backend() {
    RenderBackend* b = CurrentSlot();
    return b ? *b : Fallback();
}

void Graphics::SetBackend(std::unique_ptr<RenderBackend> backend) {
    ResetBackend();
    CurrentSlot() = backend.release();
}

void Graphics::ResetBackend() {
    delete CurrentSlot();
    CurrentSlot() = nullptr;
}

void Graphics::NotifyMeshDestroyed(std::uint64_t id) { backend().ForgetMesh(id); }
void Graphics::NotifyTextureDestroyed(std::uint64_t id) { backend().ForgetTexture(id); }

}  // namespace engine

#include "engine/render/MeshRenderer.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
    if (!gameObject()) return nullptr;
    MeshFilter* filter = filter_.get();
    if (!filter) {
        filter_ = GetComponent<MeshFilter>();
        filter = filter_.get();
    }
    return filter ? filter->sharedMesh().get() : nullptr;
}

}  // namespace engine

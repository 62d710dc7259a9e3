#include "engine/render/MeshRenderer.h"

namespace engine {

const Mesh* MeshRenderer::DrawnMesh() const {
    if (!gameObject()) return nullptr;
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_ ? filter_->sharedMesh().get() : nullptr;
}

}  // namespace engine

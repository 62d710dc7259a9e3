#pragma once
#include "engine/core/Ref.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

// Draws the mesh of the MeshFilter on its object with its material slots (slot i draws
// sub-mesh i; extra slots draw the last sub-mesh again).
class MeshRenderer : public Renderer {
public:
    const Mesh* DrawnMesh() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

}  // namespace engine

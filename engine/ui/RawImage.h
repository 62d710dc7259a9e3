#pragma once

#include <memory>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Any texture (a render texture too) in the element's rectangle, with a uv rectangle and an
// optional material of its own (the inherited `material`).
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    std::shared_ptr<Texture> mainTexture() const override { return texture; }
    void PopulateMesh(UiMeshBuilder& mesh) override;
    void PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* canvas, const Rect* rect) override;

private:
    void AddQuad(UiMeshBuilder& mesh, const Rect& r) const;
};

} // namespace engine

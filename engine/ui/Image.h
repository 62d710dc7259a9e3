#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or plain colour when none) in the element's rectangle, tinted by its colour. Sliced
// images keep the sprite's borders at their size and stretch the middle.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    // Canvas units per sprite pixel of the borders of a sliced image.
    float pixelsPerUnitMultiplier = 1.0f;

    std::shared_ptr<Texture> mainTexture() const override;
    void PopulateMesh(UiMeshBuilder& mesh) override;
};

} // namespace engine

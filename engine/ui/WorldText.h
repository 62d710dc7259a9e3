#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextProperties.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

// Text standing in the 3D scene without a canvas, in its object's local x-y plane (y up),
// laid out in its RectTransform's rectangle when it has one, else in `size` around its origin.
// The interface draws it among its world batches.
class WorldText : public Component, public TextProperties {
public:
    WorldText();

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector2 size{20.0f, 5.0f};  // font sizes are local units too (3.6 at first)
    float pixelsPerUnit = 32.0f;  // glyph raster resolution per local unit

    Color textColor() const override { return color; }
    void SetTextColor(const Color& c) override { color = c; }

    void PopulateMesh(UiMeshBuilder& mesh);

    void OnEnable() override;
    void OnDisable() override;
    static void ActiveTexts(std::vector<WorldText*>& out);

protected:
    void SyncBlock() override;
};

} // namespace engine

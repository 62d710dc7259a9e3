#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextProperties.h"

namespace engine {

// Text on an interface canvas, laid out in the element's rectangle by the text pipeline. Its
// colour is the Graphic colour; rich-text colours override it per character.
class Text : public Graphic, public TextProperties {
public:
    Color textColor() const override { return color; }
    void SetTextColor(const Color& c) override { color = c; }

    // The link under a screen point (pixels from the lower left), or -1.
    int FindIntersectingLink(const Vector2& screenPoint);
    std::optional<std::string> LinkIdAt(const Vector2& screenPoint);

    std::shared_ptr<Texture> mainTexture() const override;
    void PopulateMesh(UiMeshBuilder& mesh) final;
    void PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* canvas, const Rect* rect) final;
    const UiMeshBuilder* KeptMeshInCanvas(const Canvas* canvas, const Rect* rect, std::uint64_t& version) final;

protected:
    void SyncBlock() override;

private:
    void SyncBlockIn(const Canvas* canvas, const Rect* rect);
};

} // namespace engine

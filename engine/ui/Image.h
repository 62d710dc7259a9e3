#pragma once

#include <memory>

#include "engine/math/Rect.h"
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
    void PopulateMesh(UiMeshBuilder& mesh) final;
    void PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* canvas, const Rect* rect) final;
    const UiMeshBuilder* KeptMeshInCanvas(const Canvas* canvas, const Rect* rect, std::uint64_t& version) final;

private:
    // Everything the quads are made from besides the sprite itself (whose rectangle and borders
    // never change): the same inputs make the same quads.
    struct MeshInputs {
        Rect rect;
        Vector2 pivot{0.0f};
        int textureWidth = 0, textureHeight = 0;
        Type type = Type::Simple;
        bool preserveAspect = false;
        float pixelsPerUnitMultiplier = 1.0f;
        Color color;
        bool operator==(const MeshInputs&) const = default;
    };
    // Brings quads_ up to date.
    void UpdateQuads(const RectTransform& rt, const Rect& rect);
    void AppendQuads(UiMeshBuilder& mesh) const;
    void BuildQuads(UiMeshBuilder& mesh, Rect r, const Vector2& pivot) const;

    // The quads of the last build and what they were built from; the sprite is held weakly and
    // compared by owner, so that another sprite made where a freed one was is not taken for it.
    UiMeshBuilder quads_;
    MeshInputs built_;
    std::weak_ptr<Sprite> builtSprite_;
    bool hasQuads_ = false;
    std::uint64_t quadsVersion_ = 0;
};

} // namespace engine

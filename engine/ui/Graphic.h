#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/ui/UiMeshBuilder.h"

namespace engine {

class Canvas;
class Material;
class RectTransform;
class Texture;

// Base of everything an interface canvas draws. Elements are drawn in hierarchy order (parents
// before children, siblings in order) and the last drawn is the top-most for pointer hits.
class Graphic : public Component {
public:
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Takes part in pointer hit tests (and so stops hits on what lies below).
    bool raycastTarget = true;
    std::shared_ptr<Material> material;
    // Multipliers driven by controls: a selectable's state colour, a toggle's checkmark fade.
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    float alphaMultiplier = 1.0f;

    RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this element, active or not.
    Canvas* canvas() const;

    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    // The triangles of this element in its local space (default: its rectangle in its colour).
    virtual void PopulateMesh(UiMeshBuilder& mesh);
    // The same, from the interface's walk, which knows canvas() already (null: ask canvas()) and
    // the rectangle rectTransform()->rect() gives now (null: ask it).
    virtual void PopulateMeshInCanvas(UiMeshBuilder& mesh, const Canvas* /*canvas*/, const Rect* /*rect*/) {
        PopulateMesh(mesh);
    }
    // The triangles PopulateMeshInCanvas would add to an empty mesh, as the element keeps them
    // between frames, and their version, which changes whenever they do. Null when the element
    // keeps none: the caller then asks PopulateMeshInCanvas.
    virtual const UiMeshBuilder* KeptMeshInCanvas(const Canvas* /*canvas*/, const Rect* /*rect*/,
                                                  std::uint64_t& /*version*/) {
        return nullptr;
    }
    // Whether a local point inside the rectangle counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& /*localPoint*/) const { return true; }

    void Awake() override;
};

} // namespace engine

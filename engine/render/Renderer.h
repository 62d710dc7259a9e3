#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// Base of everything that draws a mesh. Material slots hold shared assets; materials() and
// material() hand out this renderer's own copies, made once per slot, so changing them never
// touches the shared asset or another renderer.
class Renderer : public Component, private TransformObserver {
public:
    Renderer();
    ~Renderer() override;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copies: the first call copies each shared slot, later calls return the
    // same copies (until a slot is given a shared material again).
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    // Takes these materials as the renderer's own, without copying them.
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetMaterial(std::shared_ptr<Material> material);

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // Whether any camera's view volume held it at the last render.
    bool isVisible() const { return visible_; }
    // World-space box of the drawn mesh.
    Bounds bounds() const;
    // The mesh this renderer draws (null draws nothing).
    virtual const Mesh* DrawnMesh() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The renderers that are enabled on active objects, which the render pass walks; pooled and
    // disabled ones cost it nothing.
    static const std::vector<Renderer*>& Enabled();

    // Its object's mesh filter changed its mesh: the render pass asks this renderer again.
    static void NoteMeshChanged(GameObject& object);

protected:
    bool isMeshRenderer_ = false;  // the render pass asks its mesh without a virtual call

private:
    friend class SceneRenderer;
    friend class CullCells;
    void Register();
    void Unregister();
    void OnTransformChanged() override { MarkStale(); }
    // The render pass asks only these renderers for their mesh and bounds: the ones enabled,
    // moved or given another mesh since the last pass, and those that have no notice of change.
    static std::vector<Renderer*>& Stale();
    void MarkStale() {
        if (staleSlot_ != kNotStale || !registered_) return;
        staleSlot_ = Stale().size();
        Stale().push_back(this);
    }
    // The enabled or disabled renderers whose visible_ is true.
    static std::vector<Renderer*>& VisibleList();
    void SetVisible(bool visible);
    // World bounds of mesh on this transform: recomputed only when the transform's version or the
    // mesh (its identity or version) changed since the last call.
    const Bounds& WorldBounds(const Mesh& mesh) const {
        const Transform* t = gameObject()->transform();
        if (boundsTransformVersion_ == t->version() && boundsMeshId_ == mesh.id() && boundsMeshVersion_ == mesh.version())
            return worldBounds_;
        return RefreshBounds(mesh, *t);
    }
    const Bounds& RefreshBounds(const Mesh& mesh, const Transform& t) const;

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // per slot: this renderer's own copy
    bool visible_ = false;
    bool registered_ = false;
    std::size_t registryIndex_ = 0;
    // Creation order: ties in the draw order keep it, whatever order renderers were enabled in.
    std::uint64_t sequence_ = 0;
    // Cached world bounds, refreshed when the transform or the mesh changes; boundsStamp_ counts
    // the refreshes, for what the render pass derives from the bounds.
    mutable Bounds worldBounds_;
    mutable float boundsReach_ = 0.0f;  // length of the extents
    mutable unsigned boundsTransformVersion_ = ~0u;
    mutable unsigned boundsStamp_ = 0;
    mutable std::uint64_t boundsMeshId_ = 0, boundsMeshVersion_ = 0;
    // The bounds swept along the light to the ground, for the bounds of stamp sweptStamp_.
    Bounds swept_;
    Vector3 sweptAlong_{0.0f};
    unsigned sweptStamp_ = ~0u;
    std::uint64_t seenFrame_ = 0;  // render pass bookkeeping
    const Mesh* drawnMesh_ = nullptr;  // as of this frame's gathering
    // Where CullCells filed it, for the bounds of stamp cellStamp_.
    std::size_t cell_ = ~std::size_t{0};
    std::size_t cellSlot_ = 0;
    unsigned cellStamp_ = ~0u;
    static constexpr std::size_t kNotStale = ~std::size_t{0};
    std::size_t staleSlot_ = kNotStale;
    std::size_t visibleSlot_ = 0;
};

}  // namespace engine

/*
 * Tracks which renderers are enabled, which need their mesh and bounds asked again, and which are
 * visible, in three process-wide lists of plain pointers. Each renderer remembers its own slot in
 * each list, so joining and leaving need no search. Enabling registers it and marks it stale for
 * the next render pass; disabling or destroying it takes it out again. It also keeps the material
 * slots and the cached world bounds.
 */
#include "engine/render/Renderer.h"

#include "engine/render/CullCells.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> enabled;
    return enabled;
}
std::uint64_t nextSequence = 0;
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() { return Registry(); }

std::vector<Renderer*>& Renderer::Stale() {
    static std::vector<Renderer*> stale;
    return stale;
}

std::vector<Renderer*>& Renderer::VisibleList() {
    static std::vector<Renderer*> visible;
    return visible;
}

// Incremented before use, so the first renderer gets 1.
Renderer::Renderer() : sequence_(++nextSequence) {}

Renderer::~Renderer() {
    // Both lists hold plain pointers, so the renderer must leave them before its memory goes.
    Unregister();
    SetVisible(false);
}

void Renderer::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    auto& list = VisibleList();
    if (visible) {
        visibleSlot_ = list.size();
        list.push_back(this);
        return;
    }
    // Swap-remove: the last entry fills the gap and learns its new slot. When this is the last
    // entry, it is written onto itself and then popped.
    Renderer* last = list.back();
    list[visibleSlot_] = last;
    last->visibleSlot_ = visibleSlot_;
    list.pop_back();
}

void Renderer::NoteMeshChanged(GameObject& object) {
    for (const auto& c : object.components())
        if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->IsAlive()) r->MarkStale();
}

void Renderer::OnEnable() { Register(); }

void Renderer::OnDisable() {
    Unregister();
    // Unregister leaves visible_ as it was, so a renderer that was on view is still noted here and
    // its change is raised after the next frame's drawing.
    SceneRenderer::NoteDisabled(*this);
}

void Renderer::Register() {
    if (registered_) return;
    registered_ = true;
    registryIndex_ = Registry().size();
    Registry().push_back(this);
    gameObject()->transform()->AddObserver(this);
    // Must follow registered_ = true, since MarkStale ignores unregistered renderers.
    MarkStale();
}

void Renderer::Unregister() {
    CullCells::Shared().Remove(*this);
    if (!registered_) return;
    registered_ = false;
    gameObject()->transform()->RemoveObserver(this);
    if (staleSlot_ != kNotStale) {
        // Nulled rather than erased: erasing would shift later entries away from their staleSlot_.
        // The render pass skips nulls and compacts the list.
        Stale()[staleSlot_] = nullptr;
        staleSlot_ = kNotStale;
    }
    auto& all = Registry();
    // Swap-remove keeps it O(1) with thousands of pooled obstacles going in and out.
    Renderer* last = all.back();
    // With five entries, removing index 1 moves entry 4 to index 1.
    all[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    all.pop_back();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        // Slots already owned keep their copy, and empty slots stay null and unowned.
        if (owned_[i] || !materials_[i]) continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->name = materials_[i]->name + " (Instance)";
        materials_[i] = std::move(copy);
        owned_[i] = true;
    }
    return materials_;
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) return nullptr;
    if (!owned_[0] && materials_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->name = materials_[0]->name + " (Instance)";
        materials_[0] = std::move(copy);
        owned_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), true);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(true);
    } else {
        materials_[0] = std::move(material);
        owned_[0] = true;
    }
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = DrawnMesh();
    // Without a mesh the box has zero size, at the object's position, or at the origin when there
    // is no object.
    if (!mesh || !gameObject()) return Bounds(gameObject() ? transform()->position() : Vector3(0.0f), Vector3(0.0f));
    return WorldBounds(*mesh);
}

const Bounds& Renderer::RefreshBounds(const Mesh& mesh, const Transform& t) const {
    worldBounds_ = mesh.bounds().Transformed(t.localToWorldMatrix());
    boundsReach_ = glm::length(worldBounds_.extents);
    boundsTransformVersion_ = t.version();
    boundsMeshId_ = mesh.id();
    boundsMeshVersion_ = mesh.version();
    // A new stamp outdates the light sweep cached for the old bounds.
    ++boundsStamp_;
    return worldBounds_;
}

}  // namespace engine

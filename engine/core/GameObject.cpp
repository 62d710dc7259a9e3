/*
 * Keeps an object's activity, layer and component list, and tells the scene or the layer hook when
 * they change. Hierarchy activity is computed on demand by walking up the parents, so changes are
 * found by comparing it before and after.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine {

void (*GameObject::onLayerChanged)(GameObject&) = nullptr;

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::IsLive(const Component* c) { return c->IsAlive(); }

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    TouchTree();
    const bool now = activeInHierarchy();
    // Under an inactive parent both values are false, so the scene hears nothing although the own
    // flag changed.
    if (was != now && scene_) scene_->OnActiveChanged(this, now);
}

// The caller passes the activity from before the move, since the old parent can no longer be asked
// here.
void GameObject::OnParentChanged(bool wasActive) {
    const bool now = activeInHierarchy();
    if (wasActive != now && scene_) scene_->OnActiveChanged(this, now);
}

void GameObject::SetLayer(int layer) {
    if (layer_ == layer) return;
    layer_ = layer;
    if (onLayerChanged) onLayerChanged(*this);
}

void GameObject::SetLayerRecursively(int layer) {
    // An unchanged layer here does not stop the descent; children may still differ.
    SetLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

void GameObject::TouchTree() {
    for (Transform* t = &transform_; t; t = t->parent()) ++t->gameObject()->treeVersion_;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner must be set before the scene is told about the component.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    TouchTree();
    if (scene_) scene_->OnComponentAttached(raw);
    return raw;
}

}  // namespace engine

#include "game/playfield/MeshVisibilityTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/particles/ParticleSystem.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
constexpr const char* kCaller = "MeshVisibilityTrigger";
}

void MeshVisibilityTrigger::Awake() {
    trigger = GetComponent<engine::BoxCollider>();
    if (trigger) {
        trigger->SetIsTrigger(true);
        ApplyBoxSettings();
    } else {
        CustomLogger::Log(kCaller, "No BoxCollider on " + name() + "; nothing is shown or hidden.");
    }
    targetLayer = engine::LayerMask::NameToLayer(targetLayerName);
    if (targetLayer == -1)
        CustomLogger::Log(kCaller, "Layer '" + targetLayerName + "' not found. Please define it in Tags & Layers.");
}

void MeshVisibilityTrigger::ApplyBoxSettings() {
    trigger->SetSize(boxSize);
    trigger->SetCenter(boxCenter);
}

void MeshVisibilityTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (targetLayer < 0 || object->layer() != targetLayer) return;
    SetObjectVisible(*object, true);
    CustomLogger::Log(kCaller, "Trigger Entered: " + object->name());
}

void MeshVisibilityTrigger::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (targetLayer < 0 || object->layer() != targetLayer) return;
    SetObjectVisible(*object, false);
    CustomLogger::Log(kCaller, "Trigger Exited: " + object->name());
}

namespace {

// What SetObjectVisible switches in a tree, each kind in the order of a walk of the tree.
struct Switchable {
    std::vector<engine::MeshRenderer*> meshes;
    std::vector<engine::SkinnedMeshRenderer*> skinned;
    std::vector<engine::Animator*> animators;
    std::vector<engine::ParticleSystem*> particles;
};

// One walk for the four kinds (an object with its components in order, then its children), inactive
// objects included: the lists come out as four walks of GetComponentsInChildren would give them.
void Collect(const engine::GameObject& object, Switchable& out) {
    for (const auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (!c->IsAlive()) continue;
        if (auto* m = dynamic_cast<engine::MeshRenderer*>(c)) out.meshes.push_back(m);
        if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(c)) out.skinned.push_back(s);
        if (auto* a = dynamic_cast<engine::Animator*>(c)) out.animators.push_back(a);
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c)) out.particles.push_back(p);
    }
    for (const engine::Transform* child : object.transform()->children()) Collect(*child->gameObject(), out);
}

}  // namespace

void MeshVisibilityTrigger::SetObjectVisible(engine::GameObject& object, bool visible) {
    Switchable found;
    Collect(object, found);
    for (auto* r : found.meshes) r->SetEnabled(visible);
    for (auto* r : found.skinned) r->SetEnabled(visible);
    for (auto* a : found.animators) a->SetEnabled(visible);
    // Every system of the tree is reached here, so each is played or stopped on its own.
    for (auto* p : found.particles) {
        if (visible) p->Play();
        else p->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

}  // namespace game

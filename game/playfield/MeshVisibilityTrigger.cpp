#include "game/playfield/MeshVisibilityTrigger.h"

#include <typeinfo>
#include <utility>
#include <vector>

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

enum Kind : unsigned { kMesh = 1, kSkinned = 2, kAnimator = 4, kParticles = 8 };

// Which of the four kinds a component is depends on its class alone, so each class is cast once
// (a cast that fails walks the class's bases and compares their names).
unsigned KindsOf(engine::Component& c) {
    static std::vector<std::pair<const std::type_info*, unsigned>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, kinds] : known)
        if (t == type) return kinds;
    const unsigned kinds = (dynamic_cast<engine::MeshRenderer*>(&c) ? kMesh : 0u) |
                           (dynamic_cast<engine::SkinnedMeshRenderer*>(&c) ? kSkinned : 0u) |
                           (dynamic_cast<engine::Animator*>(&c) ? kAnimator : 0u) |
                           (dynamic_cast<engine::ParticleSystem*>(&c) ? kParticles : 0u);
    known.emplace_back(type, kinds);
    return kinds;
}

// One walk for the four kinds (an object with its components in order, then its children), inactive
// objects included: the lists come out as four walks of GetComponentsInChildren would give them.
void Collect(const engine::GameObject& object, Switchable& out) {
    for (const auto& owned : object.components()) {
        engine::Component* c = owned.get();
        if (!c->IsAlive()) continue;
        const unsigned kinds = KindsOf(*c);
        if (kinds == 0) continue;
        if (kinds & kMesh) out.meshes.push_back(static_cast<engine::MeshRenderer*>(c));
        if (kinds & kSkinned) out.skinned.push_back(dynamic_cast<engine::SkinnedMeshRenderer*>(c));
        if (kinds & kAnimator) out.animators.push_back(dynamic_cast<engine::Animator*>(c));
        if (kinds & kParticles) out.particles.push_back(dynamic_cast<engine::ParticleSystem*>(c));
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

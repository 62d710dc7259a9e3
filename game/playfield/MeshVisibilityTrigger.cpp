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

void MeshVisibilityTrigger::SetObjectVisible(engine::GameObject& object, bool visible) {
    for (auto* r : object.GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(visible);
    for (auto* r : object.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)) r->SetEnabled(visible);
    for (auto* a : object.GetComponentsInChildren<engine::Animator>(true)) a->SetEnabled(visible);
    // Every system of the tree is reached here, so each is played or stopped on its own.
    for (auto* p : object.GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (visible) p->Play();
        else p->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
}

}  // namespace game

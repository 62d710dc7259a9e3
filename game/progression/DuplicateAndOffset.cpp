/*
 * Builds a twin of a menu model from its template, strips what would make it visible or tappable,
 * and puts it 1000 units below the model's spawn point. CreateCopy places the copy while it still
 * shares the model's parent, then detaches it and appends it to the list of
 * AttachAutoDeactivateToChildren. An override first unlists and destroys the earlier copy, so the
 * list does not keep a dead entry.
 */
#include "game/progression/DuplicateAndOffset.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/AttachAutoDeactivateToChildren.h"
#include "game/progression/AnimalManager.h"
#include "game/presentation/ClickableMesh.h"
#include "game/presentation/LogClickableMeshEvent.h"

namespace game {

namespace {
constexpr const char* kCaller = "DuplicateAndOffset";

// Also sweeps out references that have gone empty, so the shared list is tidied of other models'
// lost copies too.
void Unlist(engine::GameObject* copy) {
    AttachAutoDeactivateToChildren* keeper = AttachAutoDeactivateToChildren::Instance.get();
    if (!keeper) return;
    auto& list = keeper->createdCopyAnimals;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [copy](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == copy; }),
               list.end());
}
}  // namespace

void DuplicateAndOffset::CreateCopy(bool shouldOverride) {
    // Nothing in CreateCopy clears copyalive, so a copy destroyed elsewhere is not replaced unless
    // the caller overrides.
    if (copyalive && !shouldOverride) return;
    if (copyalive && copyObject) {
        Unlist(copyObject.get());
        engine::Destroy(copyObject.get());
        copyObject.reset();
    }
    if (!copyTemplate) {
        CustomLogger::Log(kCaller, "No template to copy on " + gameObject()->name());
        return;
    }
    engine::Transform* self = transform();
    engine::GameObject* copy = scene()->Instantiate(copyTemplate, self->parent());
    if (!copy) return;

    // The assigned spawn point wins over the model's present position: with the spawn point at y =
    // 2 the copy stands at y = -998, whatever the model's own height.
    engine::Vector3 base = self->position();
    if (AnimalManager::Instance) {
        const AnimalData* data = AnimalManager::Instance->GetAnimalData(gameObject());
        if (data && data->assignedSpawnPoint) base = data->assignedSpawnPoint->transform()->position();
    }
    copy->transform()->SetPositionAndRotation(base - engine::Vector3(0.0f, kCopyDepth, 0.0f), self->rotation());

    // Neither seen nor tapped, and never copying itself.
    for (engine::Renderer* r : copy->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(false);
    if (auto* log = copy->GetComponent<LogClickableMeshEvent>()) engine::Destroy(log);
    if (auto* box = copy->GetComponent<engine::BoxCollider>()) engine::Destroy(box);
    if (auto* tap = copy->GetComponent<ClickableMesh>()) engine::Destroy(tap);
    if (auto* own = copy->GetComponent<DuplicateAndOffset>()) engine::Destroy(own);

    copyalive = true;
    copyObject = copy;
    copy->transform()->SetParent(nullptr, true);
    if (AttachAutoDeactivateToChildren::Instance)
        AttachAutoDeactivateToChildren::Instance->createdCopyAnimals.push_back(copy);
    else
        CustomLogger::Log(kCaller, "AttachAutoDeactivateToChildren not found; the copy of " + gameObject()->name() +
                                       " is not handed over.");
}

}  // namespace game

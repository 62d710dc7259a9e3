#include "game/playfield/TrackableGridObject.h"

#include "engine/physics/Collider.h"
#include "game/base/CustomLogger.h"
#include "game/playfield/GridManager.h"

namespace game {

std::span<const engine::Invokable> TrackableGridObject::Invokables() const {
    static const engine::Invokable list[] = {ENGINE_INVOKABLE(TrackableGridObject, Register)};
    return list;
}

void TrackableGridObject::OnEnable() { Register(); }

// A second registration after the colliders have settled, and for objects enabled before the grid.
void TrackableGridObject::Start() { Invoke("Register", 0.2f); }

void TrackableGridObject::OnDisable() { Deregister(); }

void TrackableGridObject::OnDestroy() { Deregister(); }

void TrackableGridObject::Register() {
    // The delayed call may fall due after the object was switched off: it must not register then.
    if (!isActiveAndEnabled()) return;
    GridManager* grid = GridManager::Instance;
    if (!grid) return;
    auto* collider = GetComponent<engine::Collider>();
    if (!collider) {
        CustomLogger::Log("TrackableGridObject", gameObject()->name() + " has no collider to reserve cells with.");
        return;
    }
    grid->UpdateGridForObject(gameObject(), grid->GetOccupiedGridCells(collider->bounds(), extraPadding));
}

void TrackableGridObject::Deregister() {
    if (GridManager* grid = GridManager::Instance) grid->RemoveGridForObject(gameObject());
}

}  // namespace game

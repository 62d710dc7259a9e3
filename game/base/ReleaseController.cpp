/*
 * Answers from the one claimed instance; until Awake has claimed it, the answer is false.
 */
#include "game/base/ReleaseController.h"

#include "engine/core/Singleton.h"

namespace game {

bool ReleaseController::IsRelease() {
    const ReleaseController* rc = Instance.get();
    return rc && rc->isRelease;
}

void ReleaseController::Awake() { engine::ClaimSingleton(Instance, this); }

}  // namespace game

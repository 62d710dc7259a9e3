#include "game/services/RatingUIManager.h"

#include "engine/core/Singleton.h"
#include "game/core/CustomLogger.h"

namespace game {

void RatingUIManager::Awake() { engine::ClaimSingleton(Instance, this); }

void RatingUIManager::CheckAndShowRatingPopup() {
    ++popupRequests;
    CustomLogger::Log("RatingUIManager", "Rating popup requested.");
}

}  // namespace game

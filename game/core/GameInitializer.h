#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/progression/CloudSaveManager.h"

namespace game {

// Orders the two network steps of start-up: remote configuration is fetched and activated first,
// then the player's cloud record is loaded, and on the first successful load of an install it is
// merged into the local save ("check_for_progress").
class GameInitializer : public engine::Component {
public:
    void Start() override;

private:
    engine::Routine StartupRoutine();
    static void OnUserLoaded(bool success, const std::optional<CloudSaveManager::UserData>& data);
};

}  // namespace game

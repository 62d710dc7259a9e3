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

    // Pauses between fetch attempts while the merge is due: doubling, up to a minute.
    static constexpr float kFirstRetrySeconds = 2.0f;
    static constexpr float kMaxRetrySeconds = 60.0f;

private:
    engine::Routine StartupRoutine();
    static engine::Routine FetchRoutine(CloudSaveManager* cloud);
    static void OnUserLoaded(bool success, const std::optional<CloudSaveManager::UserData>& data, bool firstAttempt);
};

}  // namespace game

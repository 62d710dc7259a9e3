#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/database/DatabaseReference.h"

namespace game {

// The "leaderboard" place of the realtime database: submit a score, read all sorted by score.
class LeaderboardManager : public engine::Component {
public:
    sdk::DatabaseReference leaderboardRef;

    void Start() override;

    void SubmitScore(const std::string& playerName, int score);
    void GetLeaderboard();
};

}  // namespace game

#pragma once
#include <string>

#include "engine/core/Component.h"
#include "sdk/database/DatabaseReference.h"

namespace game {

// The "leaderboard" place of the realtime database: submit a score, read the best ones sorted by
// score, highest first.
class LeaderboardManager : public engine::Component {
public:
    // A read asks for this many of the highest scores.
    static constexpr int kMaxEntriesRead = 100;

    sdk::DatabaseReference leaderboardRef;

    void Start() override;

    void SubmitScore(const std::string& playerName, int score);
    void GetLeaderboard();
};

}  // namespace game

#include "game/services/LeaderboardManager.h"

#include <algorithm>
#include <vector>

#include "game/core/CustomLogger.h"
#include "game/services/LeaderboardEntry.h"
#include "sdk/database/RealtimeDatabase.h"

namespace game {

namespace {
constexpr const char* kCaller = "LeaderboardManager";
}

void LeaderboardManager::Start() { leaderboardRef = sdk::RealtimeDatabase::DefaultInstance().GetReference("leaderboard"); }

void LeaderboardManager::SubmitScore(const std::string& playerName, int score) {
    const sdk::DatabaseReference entry = leaderboardRef.Push();
    const nlohmann::ordered_json json = LeaderboardEntry(playerName, score);
    // Not waited for; a failed write goes unnoticed.
    leaderboardRef.Child(entry.Key()).SetRawJsonValueAsync(json.dump());
}

void LeaderboardManager::GetLeaderboard() {
    leaderboardRef.OrderByChild("score").GetValueAsync().ContinueWith(
        sdk::Callback<const sdk::Task<sdk::DataSnapshot>&>([](const sdk::Task<sdk::DataSnapshot>& read) {
            if (read.IsFaulted()) {
                CustomLogger::Log(kCaller, "Error retrieving leaderboard: " + read.Error());
                return;
            }
            std::vector<LeaderboardEntry> entries;
            for (const sdk::DataSnapshot& child : read.Result().Children()) {
                const nlohmann::json value = nlohmann::json::parse(child.GetRawJsonValue(), nullptr, false);
                if (value.is_object()) entries.push_back(value.get<LeaderboardEntry>());
            }
            std::sort(entries.begin(), entries.end(),
                      [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
            for (const LeaderboardEntry& e : entries)
                CustomLogger::Log(kCaller, "Player: " + e.playerName + " Score: " + std::to_string(e.score));
        }));
}

}  // namespace game

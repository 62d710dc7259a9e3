#include "game/services/LeaderboardManager.h"

#include <algorithm>
#include <vector>

#include "game/base/CustomLogger.h"
#include "game/services/LeaderboardEntry.h"
#include "sdk/database/RealtimeDatabase.h"

namespace game {

namespace {
constexpr const char* kCaller = "LeaderboardManager";
}

void LeaderboardManager::Start() { leaderboardRef = sdk::RealtimeDatabase::DefaultInstance().GetReference("leaderboard"); }

void LeaderboardManager::SubmitScore(const std::string& playerName, int score) {
    // What others read back must be a plain name and a real score; the name is not logged, since
    // a refused one may be anything.
    if (!LeaderboardEntry::IsValidName(playerName)) {
        CustomLogger::Log(kCaller, "Score not submitted: the player name must be 1 to 24 printable characters.");
        return;
    }
    if (!LeaderboardEntry::IsValidScore(score)) {
        CustomLogger::Log(kCaller, "Score not submitted: the score must be 0 or more.");
        return;
    }
    const sdk::DatabaseReference entry = leaderboardRef.Push();
    const nlohmann::ordered_json json = LeaderboardEntry(playerName, score);
    // Not waited for; a failed write goes unnoticed.
    leaderboardRef.Child(entry.Key()).SetRawJsonValueAsync(json.dump());
}

void LeaderboardManager::GetLeaderboard() {
    leaderboardRef.OrderByChild("score").LimitToLast(kMaxEntriesRead).GetValueAsync().ContinueWith(
        sdk::Callback<const sdk::Task<sdk::DataSnapshot>&>([](const sdk::Task<sdk::DataSnapshot>& read) {
            if (read.IsFaulted()) {
                CustomLogger::Log(kCaller, "Error retrieving leaderboard: " + read.Error());
                return;
            }
            // Anyone can write here: an entry that does not read as one is passed over alone.
            std::vector<LeaderboardEntry> entries;
            int skipped = 0;
            for (const sdk::DataSnapshot& child : read.Result().Children()) {
                if (auto entry = LeaderboardEntry::FromRawJson(child.GetRawJsonValue())) entries.push_back(std::move(*entry));
                else ++skipped;
            }
            std::stable_sort(entries.begin(), entries.end(),
                             [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
            if (skipped > 0) CustomLogger::Log(kCaller, "Skipped " + std::to_string(skipped) + " malformed leaderboard entries.");
            // Names go out as the plain text they are; nothing here reads them as markup.
            for (const LeaderboardEntry& e : entries)
                CustomLogger::Log(kCaller, "Player: " + e.playerName + " Score: " + std::to_string(e.score));
        }));
}

}  // namespace game

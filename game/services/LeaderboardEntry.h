#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

// One score of the leaderboard, stored as {"playerName": ..., "score": ...}. Entries come from a
// database every player writes to, so both members are checked on the way in and out: a name of
// 1 to 24 printable characters (valid UTF-8, no control characters), a whole score from 0 to the
// largest 32-bit integer.
struct LeaderboardEntry {
    static constexpr std::size_t kMaxNameLength = 24;

    std::string playerName;
    int score = 0;

    LeaderboardEntry() = default;
    LeaderboardEntry(std::string name, int value) : playerName(std::move(name)), score(value) {}

    static bool IsValidName(std::string_view name);
    static bool IsValidScore(double score);
    // The entry of one stored value; none when it is not JSON, not an object, or either member
    // is missing, of the wrong type or out of range.
    static std::optional<LeaderboardEntry> FromRawJson(std::string_view raw);
};

inline void to_json(nlohmann::ordered_json& j, const LeaderboardEntry& e) {
    j = nlohmann::ordered_json{{"playerName", e.playerName}, {"score", e.score}};
}

}  // namespace game

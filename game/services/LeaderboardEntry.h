#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// One score of the leaderboard, stored as {"playerName": ..., "score": ...}.
struct LeaderboardEntry {
    std::string playerName;
    int score = 0;

    LeaderboardEntry() = default;
    LeaderboardEntry(std::string name, int value) : playerName(std::move(name)), score(value) {}
};

inline void to_json(nlohmann::ordered_json& j, const LeaderboardEntry& e) {
    j = nlohmann::ordered_json{{"playerName", e.playerName}, {"score", e.score}};
}

// Like the serialiser of plain records: a member that is missing keeps its default.
inline void from_json(const nlohmann::json& j, LeaderboardEntry& e) {
    e.playerName = j.value("playerName", std::string{});
    e.score = j.value("score", 0);
}

}  // namespace game

// Leaderboard entries from the shared database: an entry read is valid, and written back it
// reads the same.
#include <nlohmann/json.hpp>

#include "game/services/LeaderboardEntry.h"
#include "tests/fuzz/FuzzSupport.h"

using game::LeaderboardEntry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entry = LeaderboardEntry::FromRawJson(fuzz::Text(data, size));
    if (!entry) return 0;
    fuzz::Require(LeaderboardEntry::IsValidName(entry->playerName), "a valid name", entry->playerName);
    fuzz::Require(LeaderboardEntry::IsValidScore(entry->score), "a valid score");
    const std::string written = nlohmann::ordered_json(*entry).dump();
    const auto back = LeaderboardEntry::FromRawJson(written);
    fuzz::Require(back && back->playerName == entry->playerName && back->score == entry->score, "the same entry", written);
    return 0;
}

// savedata.json: whatever the text, a record read from it holds only finite, in-range values, and
// written back it reads again whole and the same.
#include <cmath>

#include <nlohmann/json.hpp>

#include "game/progression/SaveData.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

void CheckRanges(const game::SaveData& d) {
    fuzz::Require(std::isfinite(d.highestScoreEver), "best score finite");
    for (const auto& h : d.highscores) fuzz::Require(std::isfinite(h.score), "scores finite");
    fuzz::Require(d.settings.musicVolume >= 0 && d.settings.musicVolume <= 1, "music volume in 0..1");
    fuzz::Require(d.settings.soundVolume >= 0 && d.settings.soundVolume <= 1, "sound volume in 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const game::SaveDecodeResult first = game::DecodeSaveData(fuzz::Text(data, size));
    if (!first.record) {
        fuzz::Require(!first.error.empty(), "no record says why");
        return 0;
    }
    CheckRanges(*first.record);
    std::string written;
    try {
        written = nlohmann::ordered_json(*first.record).dump(2);
    } catch (const nlohmann::json::exception& e) {
        fuzz::Fail("a record read from a file cannot be written", e.what());  // e.g. a name that is not UTF-8
    }
    const game::SaveDecodeResult second = game::DecodeSaveData(written);
    fuzz::Require(second.Whole(), "a written record reads whole", written);
    fuzz::Require(nlohmann::ordered_json(*second.record).dump(2) == written, "and the same", written);
    return 0;
}

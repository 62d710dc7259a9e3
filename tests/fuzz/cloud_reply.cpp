// Replies of the cloud-save service: a reply is read or refused with one kind of error; a record
// read holds finite values, and the same record sent back in a reply reads the same.
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "game/progression/CloudSaveManager.h"
#include "tests/fuzz/FuzzSupport.h"

using game::CloudSaveManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    try {
        game::ParseSimpleResponse(text);
    } catch (const std::runtime_error&) {
    }
    CloudSaveManager::UserResponse reply;
    try {
        reply = game::ParseUserResponse(text);
    } catch (const std::runtime_error&) {
        return 0;  // the one error of a text that is no reply; anything else escapes and fails
    }
    if (!reply.data) return 0;
    const CloudSaveManager::UserData& u = *reply.data;
    fuzz::Require(std::isfinite(u.high_score), "best score finite");

    std::string again;
    try {
        again = nlohmann::ordered_json{{"status", reply.status}, {"data", nlohmann::ordered_json(u)}}.dump();
    } catch (const nlohmann::json::exception& e) {
        fuzz::Fail("a record read from a reply cannot be written", e.what());
    }
    const CloudSaveManager::UserResponse back = game::ParseUserResponse(again);
    fuzz::Require(back.status == reply.status && back.data, "status and record survive", again);
    // A record sent always carries a list: a missing one goes out empty.
    const std::vector<int> none;
    fuzz::Require(back.data->user_id == u.user_id && back.data->high_score == u.high_score &&
                      back.data->hatches.value_or(none) == u.hatches.value_or(none),
                  "the same record", again);
    return 0;
}

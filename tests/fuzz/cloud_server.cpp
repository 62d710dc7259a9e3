// The local cloud-save server: any request body is answered with a status and a JSON body that
// never holds the key, and what an accepted update stored is what a fetch then returns.
#include <httplib.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "tests/fuzz/FuzzSupport.h"
#include "tools/cloudsave/CloudSaveServer.h"

namespace {

constexpr const char* kKey = "fuzz-secret-key-0123456789abcdefghijklmnopqrs";

cloudsave::CloudSaveServer& Server() {
    static cloudsave::CloudSaveServer* server = [] {
        cloudsave::CloudSaveServer::Options o;
        o.appId = "eggplay";
        o.apiKey = kKey;
        auto* s = new cloudsave::CloudSaveServer(o);
        if (!s->Start()) fuzz::Fail("the server did not start");
        return s;
    }();
    return *server;
}

httplib::Result Post(httplib::Client& client, const char* path, const std::string& body) {
    return client.Post(path, body, "application/json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static httplib::Client* client = new httplib::Client("127.0.0.1", Server().port());
    const std::string body(fuzz::Text(data, size));
    for (const char* path : {"/get_user", "/update_user"}) {
        auto r = Post(*client, path, body);
        fuzz::Require(static_cast<bool>(r), "the server answers");
        fuzz::Require(r->body.find(kKey) == std::string::npos, "a reply never holds the key");
        fuzz::Require(r->status >= 200 && r->status < 600, "a real status");
    }

    // A well-formed update, with the fuzzed body as the user id: what is stored comes back.
    const nlohmann::json update = {{"user_id", body}, {"app_id", "eggplay"}, {"api_key", kKey},
                                   {"high_score", static_cast<double>(size)}, {"hatches", {1, 3}}};
    std::string text;
    try {
        text = update.dump();
    } catch (const nlohmann::json::exception&) {
        return 0;  // not UTF-8: no such id can be sent
    }
    auto stored = Post(*client, "/update_user", text);
    fuzz::Require(stored && (stored->status == 200 || stored->status == 400), "an update is stored or refused");
    auto fetched = Post(*client, "/get_user", text);
    fuzz::Require(static_cast<bool>(fetched), "the server answers");
    if (stored->status == 400) {
        // An id the server refuses to store it refuses to look up too.
        fuzz::Require(fetched->status == 400, "a refused id is refused for a fetch", fetched->body);
        return 0;
    }
    fuzz::Require(fetched->status == 200, "a stored user is found", fetched->body);
    const auto reply = nlohmann::json::parse(fetched->body, nullptr, false);
    fuzz::Require(!reply.is_discarded() && reply.contains("data"), "the reply holds the record", fetched->body);
    const auto& d = reply["data"];
    fuzz::Require(d.value("user_id", std::string()) == body, "same user", fetched->body);
    fuzz::Require(d.value("high_score", -1.0) == static_cast<double>(size), "same score", fetched->body);
    fuzz::Require(d.value("hatches", nlohmann::json()) == nlohmann::json({1, 3}), "same hatches", fetched->body);
    return 0;
}

#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/net/HttpOperation.h"

namespace game {

// The cloud mirror of the best score and the hatched animals, kept by a small web service under a
// short user id derived from the device id. Requests run inside routines owned by this component.
// The service's host, app identifier and API key are settings ("cloudSave.*"); the key travels
// only inside request bodies and only over HTTPS (plain HTTP is accepted for a loopback host, the
// local development server), and is never logged.
class CloudSaveManager : public engine::Component {
public:
    // Body of "/get_user".
    struct Payload {
        std::string user_id;
        std::string app_id;
        std::string api_key;
        Payload() = default;
        Payload(std::string id, std::string app, std::string key)
            : user_id(std::move(id)), app_id(std::move(app)), api_key(std::move(key)) {}
    };
    // Body of "/update_user" and the user record of a "/get_user" reply. A record without a hatch
    // list (none in the reply) is told apart from an empty one.
    struct UserData : Payload {
        float high_score = 0.0f;
        std::optional<std::vector<int>> hatches;
        using Payload::Payload;
        UserData() = default;
    };
    struct UserResponse {
        std::string status;
        std::optional<UserData> data;
    };
    struct SimpleResponse {
        std::string status;
        std::string message;
    };
    using UserDataCallback = std::function<void(bool success, const std::optional<UserData>& data)>;

    static inline engine::Ref<CloudSaveManager> Instance;
    static constexpr const char* CheckProgressKey = "check_for_progress";

    // Raised when a merge changed local progress.
    engine::Event<> OnCloudProgressRestored;

    // Whole exchange, connecting included. A service that never answers would otherwise hold the
    // routine (and the start-up merge) for good.
    float requestTimeoutSeconds = 30.0f;
    // Extra trusted certificate for a development server's own certificate; empty: the system's.
    std::string caInfoPath;

    const std::string& UserId() const { return userId; }

    void Awake() override;
    // Sends the next waiting update once the one before it has been answered.
    void Update() override;

    // The fetch: calls back once with the user's record (a new user is created empty). A reply
    // that cannot be read or holds no record is a failed fetch.
    engine::Routine GetUserRoutine(UserDataCallback callback);
    void LoadUserData(UserDataCallback callback);
    // One update exchange: logged only, no callback and no retry.
    engine::Routine UpdateUserRoutine(UserData data);
    // Queues an update of exactly this record.
    void SaveUserData(UserData data);

    // Sends the local best score and the positions of the hatched animals. Updates go out one at a
    // time in order; the push waits while the one-time merge is still due (so that it never
    // replaces a cloud record that was not merged yet), builds its record when it is sent, and a
    // newer push replaces one not sent yet.
    void PushAllDataToCloud();
    bool HasPendingPush() const { return pushPending; }
    // No update in flight or waiting.
    bool IsIdle() const { return !sending && !pushPending && queuedRecords.empty(); }
    // The one-time merge of the cloud record is still due on this install ("check_for_progress").
    static bool IsMergeDue();
    // A host is configured that the key may be sent to; without one a fetch cannot work.
    static bool IsServiceConfigured();
    // The one-time merge of a fetched record: the better best score and every valid cloud hatch
    // that is not hatched here are adopted, and the local state is pushed when the cloud lacks a
    // hatch or the best score of this side. True when local progress changed and was saved.
    bool RestoreProgressFromCloud(const std::optional<UserData>& cloud);
    bool HasPendingHatches() const { return pendingHatches && !pendingHatches->empty(); }
    std::vector<int> GetPendingHatchesAndClear();

    // The request addresses: the host followed by the route.
    static std::string GetUserPath() { return "/get_user"; }
    static std::string UpdateUserPath() { return "/update_user"; }
    // An address the key may be sent to: https, or http to a loopback host.
    static bool IsAllowedServiceAddress(const std::string& host);

private:
    struct ServiceSettings {
        std::string host;
        std::string appId;
        std::string apiKey;
    };
    static ServiceSettings Settings();

    std::string GenerateUserId();
    std::string GetAndroidDeviceId();
    UserData LocalState(const ServiceSettings& settings) const;
    engine::HttpOperation Post(const std::string& route, const std::string& body);

    void SendNext();
    engine::Routine SendRoutine(UserData data);

    std::string userId;
    std::optional<std::vector<int>> pendingHatches;
    std::deque<UserData> queuedRecords;  // exact records (the new user's), before any push
    bool pushPending = false;
    bool sending = false;
};

void to_json(nlohmann::ordered_json& j, const CloudSaveManager::Payload& p);
void to_json(nlohmann::ordered_json& j, const CloudSaveManager::UserData& u);
// Throw std::runtime_error when the text is not a reply of that kind. Numbers that are not finite
// or out of range are left out (a best score of 0, a hatch entry dropped).
CloudSaveManager::UserResponse ParseUserResponse(const std::string& text);
CloudSaveManager::SimpleResponse ParseSimpleResponse(const std::string& text);

}  // namespace game

#pragma once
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

    // The fetch: calls back once with the user's record (a new user is created empty).
    engine::Routine GetUserRoutine(UserDataCallback callback);
    void LoadUserData(UserDataCallback callback);
    // The update: logged only, no callback and no retry.
    engine::Routine UpdateUserRoutine(UserData data);
    void SaveUserData(UserData data);

    // Sends the local best score and the positions of the hatched animals.
    void PushAllDataToCloud();
    // The one-time merge of a fetched record; true when local progress changed and was saved.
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

    std::string userId;
    std::optional<std::vector<int>> pendingHatches;
};

void to_json(nlohmann::ordered_json& j, const CloudSaveManager::Payload& p);
void to_json(nlohmann::ordered_json& j, const CloudSaveManager::UserData& u);
// Throw nlohmann::json::exception when the text is not a reply of that kind.
CloudSaveManager::UserResponse ParseUserResponse(const std::string& text);
CloudSaveManager::SimpleResponse ParseSimpleResponse(const std::string& text);

}  // namespace game

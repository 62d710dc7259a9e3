/*
 * Keeps a player's best score and hatched animals in step with a web service through JSON posts.
 * GetUserRoutine fetches the record and hands it to a callback, and RestoreProgressFromCloud
 * merges a record into SaveManager's data. Uploads go through SendNext one after another: queued
 * records first, then a push of the local state, which is held back while a merge is due. Hatches
 * from the cloud wait in pendingHatches until AnimalManager fetches them. They are exchanged as
 * indices into the save's animal list, so that order must stay fixed.
 */
#include "game/progression/CloudSaveManager.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/core/Redact.h"
#include "engine/core/Singleton.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/NumberFormat.h"
#include "game/base/CustomLogger.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/SaveManager.h"
#include "game/progression/UserIdGenerator.h"

namespace game {

namespace {
constexpr const char* kCaller = "CloudSaveManager";

std::string Join(const std::vector<int>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(list[i]);
    }
    return out;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// An exchange that was never sent, with the reason as its error text.
engine::HttpOperation NotSent(std::string error) {
    // The operation is already complete when it is returned, so a routine can co_await it just
    // like a request that went out and needs no separate path for a refusal.
    auto state = std::make_shared<engine::HttpOperation::State>();
    state->Complete({false, 0, {}, std::move(error)});
    return engine::HttpOperation(state);
}

std::string StringMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Throws for malformed text as well as for valid JSON that is not an object; both routines that
// read replies catch this and log the reason.
nlohmann::json ParseObject(const std::string& text) {
    std::string error;
    std::optional<nlohmann::json> j = engine::JsonText::Parse(text, &error);
    if (!j) throw std::runtime_error(error);
    if (!j->is_object()) throw std::runtime_error("the reply is not a JSON object");
    return std::move(*j);
}

CloudSaveManager::UserData ParseUserData(const nlohmann::json& j) {
    // The limits keep the value within float's range, because casting a larger double to float is
    // undefined.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    CloudSaveManager::UserData u;
    u.user_id = StringMember(j, "user_id");
    u.app_id = StringMember(j, "app_id");
    u.api_key = StringMember(j, "api_key");
    if (auto it = j.find("high_score"); it != j.end())
        if (auto v = engine::JsonText::Number(*it, -kFloatMax, kFloatMax)) u.high_score = static_cast<float>(*v);
    // A missing or mistyped list leaves hatches unset, which is not the same as an empty list.
    // Inside a list, entries that are not integers in range are dropped and the rest are kept.
    if (auto it = j.find("hatches"); it != j.end() && it->is_array()) {
        std::vector<int> hatches;
        for (const auto& h : *it)
            if (auto v = engine::JsonText::Integer(h, INT32_MIN, INT32_MAX)) hatches.push_back(static_cast<int>(*v));
        u.hatches = std::move(hatches);
    }
    return u;
}

// Distinct positions in ascending order.
std::vector<int> Sorted(std::vector<int> list) {
    // std::unique removes only neighbouring duplicates, so the sort must come first: 3, 1, 3
    // becomes 1, 3. The merge also relies on this order for its binary searches.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
}
}  // namespace

void to_json(nlohmann::ordered_json& j, const CloudSaveManager::Payload& p) {
    j = nlohmann::ordered_json{{"user_id", p.user_id}, {"app_id", p.app_id}, {"api_key", p.api_key}};
}

void to_json(nlohmann::ordered_json& j, const CloudSaveManager::UserData& u) {
    j = nlohmann::ordered_json{{"user_id", u.user_id},
                               {"app_id", u.app_id},
                               {"api_key", u.api_key},
                               {"high_score", u.high_score},
                               {"hatches", u.hatches.value_or(std::vector<int>{})}};
}

CloudSaveManager::UserResponse ParseUserResponse(const std::string& text) {
    const nlohmann::json j = ParseObject(text);
    CloudSaveManager::UserResponse r;
    r.status = StringMember(j, "status");
    // Without an object under "data" the record stays unset and nothing is thrown here;
    // GetUserRoutine turns that case into a failure.
    if (auto it = j.find("data"); it != j.end() && it->is_object()) r.data = ParseUserData(*it);
    return r;
}

CloudSaveManager::SimpleResponse ParseSimpleResponse(const std::string& text) {
    const nlohmann::json j = ParseObject(text);
    return {StringMember(j, "status"), StringMember(j, "message")};
}

void CloudSaveManager::Awake() {
    if (!engine::ClaimSingletonIfEmpty(Instance, this)) return;
    userId = GenerateUserId();
    // The id is registered with the logger before the first line that mentions it, and that line
    // carries only the masked form.
    CustomLogger::RegisterIdentifier(userId);
    CustomLogger::Log(kCaller, "Initialized with UserId: " + engine::MaskIdentifier(userId));
}

CloudSaveManager::ServiceSettings CloudSaveManager::Settings() {
    const engine::AppSettings& s = engine::AppSettings::Current();
    return {s.GetString("cloudSave.host"), s.GetString("cloudSave.appId"), s.GetString("cloudSave.apiKey")};
}

std::string CloudSaveManager::GenerateUserId() {
    return UserIdGenerator::GenerateUserId(GetAndroidDeviceId(), Settings().appId);
}

// Falls back to the engine's device id when the platform call throws, so the user id can still be
// formed. Whichever id is used is registered with the logger first.
std::string CloudSaveManager::GetAndroidDeviceId() {
    engine::PlatformBridge& bridge = engine::PlatformBridge::Current();
    try {
        std::string id = bridge.GetSecureDeviceId();
        CustomLogger::RegisterIdentifier(id);
        CustomLogger::Log(kCaller, "Android Device ID: " + engine::MaskIdentifier(id));
        return id;
    } catch (const std::exception& e) {
        CustomLogger::Log(kCaller, std::string("Error getting Android device ID: ") + e.what());
        std::string id = bridge.GetEngineDeviceId();
        CustomLogger::RegisterIdentifier(id);
        return id;
    }
}

bool CloudSaveManager::IsAllowedServiceAddress(const std::string& host) {
    const std::string h = Lower(host);
    if (h.rfind("https://", 0) == 0) return h.size() > 8;
    if (h.rfind("http://", 0) != 0) return false;
    // The authority ends at the first '/', '?' or '#'; a port follows the last ':' (or "]:").
    std::string authority = h.substr(7, h.find_first_of("/?#", 7) - 7);
    // With user info in front, as in "localhost:x@other", the cut at the first colon would yield
    // "localhost" although the host is "other".
    if (authority.find('@') != std::string::npos) return false;
    std::string name = authority;
    if (!name.empty() && name[0] == '[') {
        // Brackets are handled apart because an IPv6 address has colons of its own. If the closing
        // one is missing, find gives npos, adding 1 makes it 0, and the empty name is refused
        // further down.
        name = name.substr(0, name.find(']') + 1);
    } else if (auto colon = name.find(':'); colon != std::string::npos) {
        name = name.substr(0, colon);
    }
    if (name == "localhost" || name == "[::1]") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (name.rfind("127.", 0) != 0) return false;
    int parts = 0;
    std::size_t i = 0;
    // Runs on while i equals the size, so a trailing dot counts as an empty part: "127.0.0." has
    // length 8, its third part ends at 7, and the pass at i = 8 finds nothing and refuses it.
    while (i <= name.size()) {
        const std::size_t end = std::min(name.find('.', i), name.size());
        const std::string part = name.substr(i, end - i);
        // The limit of three digits is tested before std::stoi, which would throw on an empty or
        // overlong number.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        i = end + 1;
    }
    return parts == 4;
}

engine::HttpOperation CloudSaveManager::Post(const std::string& route, const std::string& body) {
    const ServiceSettings s = Settings();
    if (s.host.empty()) return NotSent("no cloud-save host is configured");
    // The body holds the API key and the user id, so the address is judged before a request is
    // even built.
    if (!IsAllowedServiceAddress(s.host)) return NotSent("the cloud-save host is not an https address; nothing sent");
    engine::HttpClient* client = engine::HttpClient::Current();
    if (!client) return NotSent("no HTTP client");
    engine::HttpRequest request;
    request.method = "POST";
    request.url = s.host + route;
    request.headers = {{"Content-Type", "application/json"}};
    request.body = body;
    request.timeoutSeconds = requestTimeoutSeconds;
    request.caInfoPath = caInfoPath;
    request.maxReplyBytes = 1u << 20;  // a user record is a few hundred bytes
    return client->Send(std::move(request));
}

// Takes the callback by value because the coroutine goes on after its caller has returned; a
// reference would dangle after the first co_await. Each path calls it once, if it is set: with
// true and a record, or with false and none.
engine::Routine CloudSaveManager::GetUserRoutine(UserDataCallback callback) {
    const ServiceSettings s = Settings();
    const std::string body = nlohmann::ordered_json(Payload(userId, s.appId, s.apiKey)).dump();
    const engine::HttpResponse response = co_await Post(GetUserPath(), body);

    if (response.IsSuccess()) {
        // A reply we cannot read, or one without a record, is no record: merging it would count as
        // "nothing in the cloud" and end the merge for good.
        std::optional<UserData> data;
        try {
            data = ParseUserResponse(response.body).data;
            if (!data) throw std::runtime_error("no user record in it");
        } catch (const std::exception& e) {
            CustomLogger::Log(kCaller, std::string("GET failed: the reply could not be read (") + e.what() + ")");
            if (callback) callback(false, std::nullopt);
            co_return;
        }
        if (callback) callback(true, data);
        co_return;
    }
    // Only a completed exchange with status 404 means that the user is new. Any other failure must
    // not create an empty record, which could replace one the service already holds.
    if (response.transferCompleted && response.responseCode == 404) {
        CustomLogger::Log(kCaller, "User not found. Creating new user...");
        UserData fresh(userId, s.appId, s.apiKey);
        fresh.high_score = 0.0f;
        fresh.hatches = std::vector<int>{};
        // Queued first: the merge's push follows it, never beside it.
        SaveUserData(fresh);
        if (callback) callback(true, fresh);
        co_return;
    }
    CustomLogger::Log(kCaller, "GET failed: " + response.error);
    if (callback) callback(false, std::nullopt);
}

void CloudSaveManager::LoadUserData(UserDataCallback callback) { StartCoroutine(GetUserRoutine(std::move(callback))); }

engine::Routine CloudSaveManager::UpdateUserRoutine(UserData data) {
    const std::string body = nlohmann::ordered_json(data).dump();
    const engine::HttpResponse response = co_await Post(UpdateUserPath(), body);
    if (!response.IsSuccess()) {
        CustomLogger::Log(kCaller, "Update failed: " + response.error);
        co_return;
    }
    // The outcome is settled by the status above; parsing serves the log line alone, so an
    // exception here must not turn the success into a failure.
    try {
        CustomLogger::Log(kCaller, "Update success: " + ParseSimpleResponse(response.body).message);
    } catch (const std::exception& e) {
        // Stored all the same (the service said so); only its message is unreadable.
        CustomLogger::Log(kCaller, std::string("Update success; the reply could not be read (") + e.what() + ")");
    }
}

void CloudSaveManager::SaveUserData(UserData data) {
    queuedRecords.push_back(std::move(data));
    SendNext();
}

// A preference that was never written reads as 1, so on a fresh install the merge is due.
bool CloudSaveManager::IsMergeDue() { return engine::PlayerPrefs::GetInt(CheckProgressKey, 1) == 1; }

bool CloudSaveManager::IsServiceConfigured() {
    const std::string host = Settings().host;
    return !host.empty() && IsAllowedServiceAddress(host);
}

// Picks up a push that SendNext held back: nothing here signals that the merge flag has changed,
// so it is looked at each frame while work is waiting.
void CloudSaveManager::Update() {
    if (!sending && (!queuedRecords.empty() || pushPending)) SendNext();
}

void CloudSaveManager::SendNext() {
    if (sending) return;
    // Queued records are sent even while a merge is due. The empty record for a new user depends
    // on that, as it is created during the load that comes before the merge.
    if (!queuedRecords.empty()) {
        UserData next = std::move(queuedRecords.front());
        queuedRecords.pop_front();
        StartCoroutine(SendRoutine(std::move(next)));
        return;
    }
    if (!pushPending || IsMergeDue()) return;
    pushPending = false;
    // The state is read at the moment of sending, not when the push was asked for. Several
    // requests during one transfer therefore end in a single upload with the latest values.
    UserData data = LocalState(Settings());
    CustomLogger::Log(kCaller, "Pushing hatch data to cloud: " + Join(*data.hatches));
    StartCoroutine(SendRoutine(std::move(data)));
}

engine::Routine CloudSaveManager::SendRoutine(UserData data) {
    sending = true;
    co_await UpdateUserRoutine(std::move(data));
    // Cleared before SendNext is called, which would otherwise return at once and leave the next
    // upload to Update.
    sending = false;
    SendNext();
}

CloudSaveManager::UserData CloudSaveManager::LocalState(const ServiceSettings& s) const {
    UserData data(userId, s.appId, s.apiKey);
    std::vector<int> hatches;
    if (SaveManager::Instance) {
        const SaveData& save = SaveManager::Instance->currentSaveData;
        for (std::size_t i = 0; i < save.animalData.size(); ++i)
            if (save.animalData[i].hatched) hatches.push_back(static_cast<int>(i));
        data.high_score = save.highestScoreEver;
    }
    // Adopted cloud hatches that the collection has not applied yet are ours all the same.
    if (pendingHatches) hatches.insert(hatches.end(), pendingHatches->begin(), pendingHatches->end());
    // An adopted hatch may be in the save by now as well as in the pending list, so duplicates are
    // removed.
    data.hatches = Sorted(std::move(hatches));
    return data;
}

void CloudSaveManager::PushAllDataToCloud() {
    if (!SaveManager::Instance) CustomLogger::Log(kCaller, "SaveManager not found; pushing an empty record.");
    pushPending = true;
    if (IsMergeDue()) CustomLogger::Log(kCaller, "The push waits until the cloud record has been merged.");
    SendNext();
}

// Merges both ways: the higher score wins and the hatches of both sides are joined. With 0 and 2
// hatched here and 2 and 5 in the cloud, 5 is adopted and a push of 0, 2, 5 is requested. Returns
// true only if something changed on this side; a push alone gives false.
bool CloudSaveManager::RestoreProgressFromCloud(const std::optional<UserData>& cloud) {
    SaveManager* save = SaveManager::Instance.get();
    if (!save) {
        CustomLogger::Log(kCaller, "SaveManager not found; the cloud record is not merged.");
        return false;
    }
    SaveData& local = save->currentSaveData;
    bool changed = false;
    bool push = false;
    // A missing record counts as a best score of 0. Equal scores change nothing and ask for no
    // push.
    const float cloudBest = cloud ? cloud->high_score : 0.0f;

    if (cloudBest > local.highestScoreEver) {
        local.highestScoreEver = cloudBest;
        CustomLogger::Log(kCaller, "High score updated from cloud: " + engine::NumberFormat::General(cloudBest));
        if (!SaveManager::OnBestScoreChanged.Raise(cloudBest))
            CustomLogger::Log(kCaller, "HighscoreDisplayMenu not found; the menu keeps its best score.");
        changed = true;
    } else if (cloudBest < local.highestScoreEver && local.highestScoreEver > 0.0f) {
        CustomLogger::Log(kCaller, "Local highscore is better. Pushing local data to cloud.");
        push = true;
    }

    // Hatches are a union: every cloud position that names an animal of the collection and is not
    // hatched here is adopted, and whatever this side has that the cloud lacks is pushed.
    std::vector<int> localHatched;
    for (std::size_t i = 0; i < local.animalData.size(); ++i)
        if (local.animalData[i].hatched) localHatched.push_back(static_cast<int>(i));
    // The save's record count sets the limit, or the scene's list while the save has no records.
    // With neither it is 0 and no cloud hatch is adopted. For 12 animals, a cloud list of -1, 3,
    // 3, 15 leaves only 3.
    const std::size_t positions = !local.animalData.empty() ? local.animalData.size()
                                  : AnimalManager::Instance ? AnimalManager::Instance->animals.size()
                                                            : 0;
    const std::vector<int> cloudList = cloud && cloud->hatches ? *cloud->hatches : std::vector<int>{};
    if (cloud && cloud->hatches)
        CustomLogger::Log(kCaller, "Local hatches: " + std::to_string(localHatched.size()) +
                                       ", Cloud hatches: " + std::to_string(cloudList.size()));
    std::vector<int> adopted;
    for (int p : Sorted(cloudList))
        if (p >= 0 && static_cast<std::size_t>(p) < positions &&
            !std::binary_search(localHatched.begin(), localHatched.end(), p))
            adopted.push_back(p);
    if (!adopted.empty()) {
        // Set before the event, because AnimalManager's listener fetches the list while the event
        // is being raised. If nobody listens yet, it stays here until AnimalManager's Start asks
        // for it.
        pendingHatches = adopted;
        CustomLogger::Log(kCaller, "Cloud hatches applied: " + Join(adopted));
        OnCloudProgressRestored.Raise();
        changed = true;
    }
    // Looks for one local hatch the cloud lacks; the first is enough, as a push sends the whole
    // state.
    const std::vector<int> cloudSet = Sorted(cloudList);
    for (int p : localHatched) {
        if (std::binary_search(cloudSet.begin(), cloudSet.end(), p)) continue;
        CustomLogger::Log(kCaller, "Local hatches are better. Pushing local data to cloud.");
        push = true;
        break;
    }
    if (push) PushAllDataToCloud();

    if (!changed) return false;
    save->SaveGame();
    // Needed for a change of score alone, where the event above was not raised. After adopted
    // hatches it is the second raise, and a listener that already took the list finds it empty.
    OnCloudProgressRestored.Raise();
    CustomLogger::Log(kCaller, "Progress restored from cloud.");
    return true;
}

// Hands the list over once: a second call gives an empty vector until another merge adopts
// something.
std::vector<int> CloudSaveManager::GetPendingHatchesAndClear() {
    std::vector<int> out = pendingHatches.value_or(std::vector<int>{});
    pendingHatches.reset();
    return out;
}

}  // namespace game

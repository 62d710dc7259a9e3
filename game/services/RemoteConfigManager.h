#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/common/Task.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace game {

// Tuning values that remote configuration may change without a new build: the pause between
// interstitials, the hatch counts that offer the rating popup and the text the share button
// sends. Defaults are registered at creation; the start-up awaits one fetch before the values
// are read.
class RemoteConfigManager : public engine::Component {
public:
    static inline engine::Ref<RemoteConfigManager> Instance;

    static constexpr const char* MinNoAdTimeKey = "min_no_ad_time";
    static constexpr const char* RatingPrompt1Key = "rating_prompt_1";
    static constexpr const char* RatingPrompt2Key = "rating_prompt_2";
    static constexpr const char* RatingPrompt3Key = "rating_prompt_3";
    static constexpr const char* ShareLinkKey = "share_link";

    int ratingPrompt1 = 1;
    int ratingPrompt2 = 5;
    int ratingPrompt3 = 10;

    const std::string& ShareLink() const { return shareLink; }
    const std::map<std::string, sdk::ConfigDefault>& defaultConfig() const { return defaults; }

    void Awake() override;

    // Completes once the fetched values are applied or the failure is logged; it does not fail
    // for a failed fetch.
    sdk::Task<sdk::Unit> FetchAndActivateRemoteConfig();

private:
    engine::Routine FetchRoutine(sdk::Task<sdk::Unit> done);

    std::string shareLink;
    const std::map<std::string, sdk::ConfigDefault> defaults{
        {MinNoAdTimeKey, static_cast<double>(30.0f)},
        {RatingPrompt1Key, std::int64_t{1}},
        {RatingPrompt2Key, std::int64_t{5}},
        {RatingPrompt3Key, std::int64_t{10}},
        {ShareLinkKey, std::string{}},
    };
};

}  // namespace game

/*
 * Asks the review client for a review flow, launches it and times it. RequestReview obtains the
 * review info and stores it in pendingReviewInfo, which LaunchReview uses for one launch and then
 * clears. Failures are logged and end the routine; only a launch that succeeds but returns too
 * soon leads to the store page.
 */
#include "game/services/ReviewManager.h"

#include <string>

#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/text/NumberFormat.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
constexpr const char* kCaller = "ReviewManager";

std::string CodeName(sdk::ReviewErrorCode code) { return std::string(sdk::ReviewErrorCodeName(code)); }
}  // namespace

void ReviewManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void ReviewManager::Start() { reviewClient = &sdk::ReviewClient::Current(); }

engine::Routine ReviewManager::RequestReview() {
    engine::Ref<ReviewManager> self(this);
    // Covers a request made before Start has run; LaunchReview relies on the pointer being set
    // here.
    if (!reviewClient) reviewClient = &sdk::ReviewClient::Current();
    const auto request = co_await reviewClient->RequestReviewFlow();
    // This component may be destroyed during the wait, so self is tested before members are
    // touched.
    if (!self) co_return;
    // A failure can arrive in two ways: the task itself faults, or it completes with an error
    // code. Result is read only once a fault is ruled out.
    if (request.IsFaulted()) {
        CustomLogger::Log(kCaller, "Review request failed: " + request.Error());
        co_return;
    }
    const sdk::ReviewRequestResult& result = request.Result();
    if (result.error != sdk::ReviewErrorCode::NoError) {
        CustomLogger::Log(kCaller, "Review request failed: " + CodeName(result.error));
        co_return;
    }
    pendingReviewInfo = result.info;
    co_await LaunchReview();
}

engine::Routine ReviewManager::LaunchReview() {
    engine::Ref<ReviewManager> self(this);
    if (!pendingReviewInfo) {
        CustomLogger::Log(kCaller, "Review info is missing; the review flow cannot be launched.");
        co_return;
    }
    // The engine's real-time clock: it runs while the game is paused and is what the frames see.
    const double started = engine::Time::unscaledTimeAsDouble();
    const auto launch = co_await reviewClient->LaunchReviewFlow(*pendingReviewInfo);
    if (!self) co_return;
    // Subtracting as doubles before narrowing keeps short intervals accurate when the clock is
    // large.
    const float seconds = static_cast<float>(engine::Time::unscaledTimeAsDouble() - started);
    pendingReviewInfo.reset();
    if (launch.IsFaulted()) {
        CustomLogger::Log(kCaller, "Launching review failed: " + launch.Error());
        co_return;
    }
    if (launch.Result() != sdk::ReviewErrorCode::NoError) {
        CustomLogger::Log(kCaller, "Launching review failed: " + CodeName(launch.Result()));
        co_return;
    }
    CustomLogger::Log(kCaller, "Review flow completed in " + engine::NumberFormat::General(seconds) + " seconds.");
    // A flow that starts at 10.0 and returns at 10.4 took 0.4 seconds, under the 1.5 limit, so the
    // store page opens; exactly 1.5 would not open it.
    if (seconds < MIN_REVIEW_TIME) {
        CustomLogger::Log(kCaller, "The review flow ended too quickly to have been shown; opening the store page instead.");
        OpenStorePage();
    }
}

void ReviewManager::OpenStorePage() {
    if (!engine::PlatformBridge::Current().OpenStorePage())
        CustomLogger::Log(kCaller, "The store page could not be opened.");
}

}  // namespace game

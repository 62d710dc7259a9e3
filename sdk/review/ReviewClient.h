#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "sdk/common/Task.h"

namespace sdk {

enum class ReviewErrorCode { NoError, StoreNotFound, RequestFailed, LaunchFailed, InvalidRequest };

std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// What the store hands out for one review flow.
struct ReviewInfo {
    std::uint64_t id = 0;
};

struct ReviewRequestResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
};

// The app store's in-app review. Both steps answer with an error code rather than failing.
class ReviewClient {
public:
    virtual ~ReviewClient() = default;

    static ReviewClient& Current();
    static void SetCurrent(ReviewClient* service);

    virtual Task<ReviewRequestResult> RequestReviewFlow() = 0;
    virtual Task<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace sdk

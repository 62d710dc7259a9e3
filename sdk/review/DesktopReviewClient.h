#pragma once
#include <cstdint>
#include <memory>

#include "sdk/review/ReviewClient.h"

namespace sdk {

// The desktop has no review card: the request succeeds and the launch ends at once without
// showing anything, which the game treats as "not shown" and answers with the store page.
// A launch with information this client did not hand out is an invalid request.
class DesktopReviewClient : public ReviewClient {
public:
    Task<ReviewRequestResult> RequestReviewFlow() override;
    Task<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo& info) override;

private:
    std::shared_ptr<std::uint64_t> lastIssued_ = std::make_shared<std::uint64_t>(0);
};

}  // namespace sdk

/*
 * Numbers each review request and accepts a launch only with the latest number, answering both
 * through MainThread.
 */
#include "sdk/review/DesktopReviewClient.h"

#include "sdk/common/MainThread.h"

namespace sdk {

Task<ReviewRequestResult> DesktopReviewClient::RequestReviewFlow() {
    Task<ReviewRequestResult> task;
    // The counter is shared, so this step can run after the client is gone. Ids start at 1, which
    // leaves 0 invalid.
    MainThread::Post([task, issued = lastIssued_]() mutable {
        task.SetResult({ReviewErrorCode::NoError, ReviewInfo{++*issued}});
    });
    return task;
}

Task<ReviewErrorCode> DesktopReviewClient::LaunchReviewFlow(const ReviewInfo& info) {
    Task<ReviewErrorCode> task;
    // Compared during the call, not in the posted step: after ids 1 and 2 were issued, launching
    // with 1 is invalid.
    const bool valid = info.id != 0 && info.id == *lastIssued_;
    MainThread::Post([task, valid]() mutable {
        task.SetResult(valid ? ReviewErrorCode::NoError : ReviewErrorCode::InvalidRequest);
    });
    return task;
}

}  // namespace sdk

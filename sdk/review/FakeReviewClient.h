#pragma once
#include "sdk/common/ScriptedAnswer.h"
#include "sdk/review/ReviewClient.h"

namespace sdk {

// In-app review for tests: each step answers after its scripted delay (or never) with the
// scripted error code; requests and launches are counted.
class FakeReviewClient : public ReviewClient {
public:
    ScriptedAnswer requestAnswer;  // a Fail answer reports requestError
    ReviewErrorCode requestError = ReviewErrorCode::RequestFailed;
    ScriptedAnswer launchAnswer;   // a Fail answer reports launchError
    ReviewErrorCode launchError = ReviewErrorCode::LaunchFailed;

    int requests = 0;
    int launches = 0;

    Task<ReviewRequestResult> RequestReviewFlow() override {
        ++requests;
        Task<ReviewRequestResult> task;
        requestAnswer.Deliver([task]() mutable { task.SetResult({ReviewErrorCode::NoError, ReviewInfo{7}}); },
                              [task, e = requestError](int, const std::string&) mutable { task.SetResult({e, {}}); });
        return task;
    }
    Task<ReviewErrorCode> LaunchReviewFlow(const ReviewInfo&) override {
        ++launches;
        Task<ReviewErrorCode> task;
        launchAnswer.Deliver([task]() mutable { task.SetResult(ReviewErrorCode::NoError); },
                             [task, e = launchError](int, const std::string&) mutable { task.SetResult(e); });
        return task;
    }
};

}  // namespace sdk

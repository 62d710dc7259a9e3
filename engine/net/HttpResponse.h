#pragma once
#include <string>

namespace engine {

// What came back. A transfer that failed (refused, timed out, bad certificate, a reply over its
// size limit...) has no status code; its error is the HTTP client's description of the failure.
// Only a 2xx status is success: any other reply (a redirect, which is never followed, or an
// error) is complete, keeps its body, and its error is the reply's status line.
struct HttpResponse {
    bool transferCompleted = false;
    long responseCode = 0;
    std::string body;
    std::string error;

    bool IsSuccess() const { return transferCompleted && responseCode >= 200 && responseCode < 300; }
    bool IsHttpError() const { return transferCompleted && !IsSuccess(); }
};

}  // namespace engine

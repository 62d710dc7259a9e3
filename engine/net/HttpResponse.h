#pragma once
#include <string>

namespace engine {

// What came back. A transfer that failed (refused, timed out, bad certificate...) has no status
// code; its error is the HTTP client's description of the failure. A reply with an error status
// (400 and above) is complete, keeps its body, and its error is the reply's status line.
struct HttpResponse {
    bool transferCompleted = false;
    long responseCode = 0;
    std::string body;
    std::string error;

    bool IsSuccess() const { return transferCompleted && responseCode < 400; }
    bool IsHttpError() const { return transferCompleted && responseCode >= 400; }
};

}  // namespace engine

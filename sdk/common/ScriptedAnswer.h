#pragma once
#include <functional>
#include <string>

namespace sdk {

// How a recording fake answers a request: success or failure, on the next frame or later, or
// never. Answers always arrive on the main thread, never inside the call that asked.
struct ScriptedAnswer {
    enum class Kind { Succeed, Fail, Never };
    Kind kind = Kind::Succeed;
    double delaySeconds = 0;  // real seconds after the request; 0 = next frame
    int errorCode = 1;
    std::string errorMessage = "scripted failure";

    static ScriptedAnswer Success(double delaySeconds = 0) { return {Kind::Succeed, delaySeconds, 0, {}}; }
    static ScriptedAnswer Failure(std::string message, int code = 1, double delaySeconds = 0) {
        return {Kind::Fail, delaySeconds, code, std::move(message)};
    }
    static ScriptedAnswer Never() { return {Kind::Never, 0, 0, {}}; }

    bool succeeds() const { return kind == Kind::Succeed; }

    // Schedules the answer: onSuccess, or onFailure with the scripted error, or nothing.
    void Deliver(std::function<void()> onSuccess, std::function<void(int code, const std::string& message)> onFailure) const;
};

}  // namespace sdk

/*
 * Turns a script of success, failure or silence into at most one posted call of a handler, so the
 * requester's own call returns before an answer comes.
 */
#include "sdk/common/ScriptedAnswer.h"

#include "sdk/common/MainThread.h"

namespace sdk {

void ScriptedAnswer::Deliver(std::function<void()> onSuccess,
                             std::function<void(int, const std::string&)> onFailure) const {
    switch (kind) {
        case Kind::Never:
            return;
        case Kind::Succeed:
            MainThread::PostAfter(delaySeconds, [fn = std::move(onSuccess)] {
                if (fn) fn();
            });
            return;
        case Kind::Fail:
            // Code and message are copied here, so changing the script later does not alter an
            // answer already on its way.
            MainThread::PostAfter(delaySeconds, [fn = std::move(onFailure), code = errorCode, message = errorMessage] {
                if (fn) fn(code, message);
            });
            return;
    }
}

}  // namespace sdk

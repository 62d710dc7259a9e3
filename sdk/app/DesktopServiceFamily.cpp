/*
 * Hands back a pending dependency check and completes it from a posted call.
 */
#include "sdk/app/DesktopServiceFamily.h"

#include "sdk/common/MainThread.h"

namespace sdk {

Task<DependencyStatus> DesktopServiceFamily::CheckAndFixDependenciesAsync() {
    Task<DependencyStatus> task;
    // The captured copy shares its state with the returned task, so the caller sees the result.
    MainThread::Post([task]() mutable { task.SetResult(DependencyStatus::Available); });
    return task;
}

}  // namespace sdk

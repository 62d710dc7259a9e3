#pragma once
#include <string>

#include "sdk/common/Task.h"

namespace sdk {

enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdating, UnavailableOther };

std::string DependencyStatusName(DependencyStatus status);

// The start-up of the service family (analytics, crash reports, remote configuration, database):
// a check that fixes missing dependencies, and the default application instance.
class ServiceFamily {
public:
    virtual ~ServiceFamily() = default;

    static ServiceFamily& Current();
    static void SetCurrent(ServiceFamily* service);

    // Its continuations run on the main thread.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // The name of the default application instance (created on first use).
    virtual const std::string& DefaultInstanceName() = 0;
};

}  // namespace sdk

#pragma once
#include <string>

#include "sdk/app/ServiceFamily.h"

namespace sdk {

// The desktop forms need nothing installed: the check reports Available on the next frame.
class DesktopServiceFamily : public ServiceFamily {
public:
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    const std::string& DefaultInstanceName() override { return name_; }

private:
    std::string name_ = "[DEFAULT]";
};

}  // namespace sdk

#pragma once
#include <string>

#include "sdk/app/ServiceFamily.h"
#include "sdk/common/ScriptedAnswer.h"

namespace sdk {

// The service family for tests: the check answers as scripted (a failure faults the task) with
// the scripted status.
class FakeServiceFamily : public ServiceFamily {
public:
    ScriptedAnswer checkAnswer;
    DependencyStatus status = DependencyStatus::Available;
    int checks = 0;
    int defaultInstanceReads = 0;

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        ++checks;
        Task<DependencyStatus> task;
        checkAnswer.Deliver([task, s = status]() mutable { task.SetResult(s); },
                            [task](int, const std::string& message) mutable { task.SetError(message); });
        return task;
    }
    const std::string& DefaultInstanceName() override {
        ++defaultInstanceReads;
        return name_;
    }

private:
    std::string name_ = "[DEFAULT]";
};

}  // namespace sdk

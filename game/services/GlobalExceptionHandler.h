#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace game {

// Turns every exception line the engine logs into a crash report.
class GlobalExceptionHandler : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);

private:
    engine::Subscription logLines_;
};

}  // namespace game

#pragma once
#include "engine/core/Component.h"

namespace game {

// Bound to a test button: logs a line to the crash log, then throws for the exception forwarder.
class CrashReportTester : public engine::Component {
public:
    void ForceCrash();
};

}  // namespace game

#pragma once
#include "engine/core/Component.h"

namespace game {

// Present in the scene; it does nothing.
class CrashReportManager : public engine::Component {};

}  // namespace game

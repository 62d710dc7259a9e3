/*
 * Hands out one process-wide bridge: the installed override if there is one, else a desktop bridge
 * built on first use.
 */
#include "engine/platform/PlatformBridge.h"

#include "engine/platform/DesktopPlatformBridge.h"

namespace engine {

namespace {
PlatformBridge* g_override = nullptr;
}

PlatformBridge& PlatformBridge::Current() {
    if (g_override) return *g_override;
    static DesktopPlatformBridge desktop;
    return desktop;
}

void PlatformBridge::SetCurrent(PlatformBridge* bridge) { g_override = bridge; }

}  // namespace engine

/*
 * Routes revenue recording to whichever attribution service is set, or to the desktop one while
 * none is.
 */
#include "sdk/attribution/Attribution.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/attribution/DesktopAttribution.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<Attribution, DesktopAttribution>;
}  // namespace

Attribution& Attribution::Current() { return Slot::Get(); }

void Attribution::SetCurrent(Attribution* service) { Slot::Set(service); }

}  // namespace sdk

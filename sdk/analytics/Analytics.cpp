/*
 * Picks the analytics service that callers reach: an override while one is set, otherwise a single
 * desktop instance.
 */
#include "sdk/analytics/Analytics.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/analytics/DesktopAnalytics.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<Analytics, DesktopAnalytics>;
}  // namespace

Analytics& Analytics::Current() { return Slot::Get(); }

void Analytics::SetCurrent(Analytics* service) { Slot::Set(service); }

}  // namespace sdk

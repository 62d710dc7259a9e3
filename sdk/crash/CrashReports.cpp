/*
 * Both accessors go through one ServiceSlot built on the interface and the desktop form, so
 * callers depend only on CrashReports.
 */
#include "sdk/crash/CrashReports.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/crash/DesktopCrashReports.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<CrashReports, DesktopCrashReports>;
}  // namespace

CrashReports& CrashReports::Current() { return Slot::Get(); }

void CrashReports::SetCurrent(CrashReports* service) { Slot::Set(service); }

}  // namespace sdk

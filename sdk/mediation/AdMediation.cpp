/*
 * Keeps the current mediation service in one ServiceSlot, which Current reads and SetCurrent
 * writes, with DesktopAdMediation as its desktop type.
 */
#include "sdk/mediation/AdMediation.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/mediation/DesktopAdMediation.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<AdMediation, DesktopAdMediation>;
}  // namespace

AdMediation& AdMediation::Current() { return Slot::Get(); }

void AdMediation::SetCurrent(AdMediation* service) { Slot::Set(service); }

}  // namespace sdk

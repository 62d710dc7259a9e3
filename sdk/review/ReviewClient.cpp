/*
 * Gives error codes their text names and routes the current review service through one
 * ServiceSlot.
 */
#include "sdk/review/ReviewClient.h"

#include "sdk/common/ServiceSlot.h"
#include "sdk/review/DesktopReviewClient.h"

namespace sdk {

namespace {
using Slot = ServiceSlot<ReviewClient, DesktopReviewClient>;
}  // namespace

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    // Without a default label, compilers can warn when a new code has no case. The return below
    // covers a value outside the enumerators, such as a cast integer.
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::RequestFailed: return "RequestFailed";
        case ReviewErrorCode::LaunchFailed: return "LaunchFailed";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    }
    return "InvalidRequest";
}

ReviewClient& ReviewClient::Current() { return Slot::Get(); }

void ReviewClient::SetCurrent(ReviewClient* service) { Slot::Set(service); }

}  // namespace sdk

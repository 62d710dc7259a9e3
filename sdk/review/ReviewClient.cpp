#include "sdk/review/ReviewClient.h"

#include "sdk/review/DesktopReviewClient.h"

namespace sdk {

namespace {
ReviewClient* g_override = nullptr;
}

std::string_view ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError: return "NoError";
        case ReviewErrorCode::StoreNotFound: return "StoreNotFound";
        case ReviewErrorCode::RequestFailed: return "RequestFailed";
        case ReviewErrorCode::LaunchFailed: return "LaunchFailed";
        case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    }
    return "InvalidRequest";
}

ReviewClient& ReviewClient::Current() {
    if (g_override) return *g_override;
    static DesktopReviewClient desktop;
    return desktop;
}

void ReviewClient::SetCurrent(ReviewClient* service) { g_override = service; }

}  // namespace sdk

/*
 * Records the service calls as they arrive and lets a ScriptedAnswer pick the success or the
 * failure callback. A successful load adds the unit to readyUnits, a successful show moves it to
 * showing_, and closing takes it out. The callbacks check alive_ first, because an answer may come
 * after this object is gone.
 */
#include "sdk/mediation/FakeAdMediation.h"

#include "sdk/common/MainThread.h"

namespace sdk {

AdInfo FakeAdMediation::Info(const std::string& adUnitId) const {
    // Copied when an event is raised, so a test can change adInfo between a load and its show;
    // only the unit id is replaced.
    AdInfo info = adInfo;
    info.adUnitIdentifier = adUnitId;
    return info;
}

void FakeAdMediation::SetHasUserConsent(bool consent) {
    consentCalls.push_back(consent);
    AdMediation::SetHasUserConsent(consent);
}

void FakeAdMediation::SetDoNotSell(bool doNotSell) {
    doNotSellCalls.push_back(doNotSell);
    AdMediation::SetDoNotSell(doNotSell);
}

void FakeAdMediation::Initialize() {
    ++initializeCalls;
    initializeAnswer.Deliver(
        [this, alive = alive_] {
            if (!*alive) return;
            initialized_ = true;
            onSdkInitialized().Raise();
        },
        nullptr);
}

void FakeAdMediation::LoadInterstitial(const std::string& adUnitId) {
    loadRequests.push_back(adUnitId);
    loadAnswer.Deliver(
        [this, alive = alive_, adUnitId] {
            if (!*alive) return;
            readyUnits.insert(adUnitId);
            onInterstitialLoaded().Raise(adUnitId, Info(adUnitId));
        },
        [this, alive = alive_, adUnitId](int code, const std::string& message) {
            if (*alive) onInterstitialLoadFailed().Raise(adUnitId, AdErrorInfo{code, message});
        });
}

void FakeAdMediation::ShowInterstitial(const std::string& adUnitId) {
    showRequests.push_back(adUnitId);
    showAnswer.Deliver(
        [this, alive = alive_, adUnitId] {
            if (!*alive) return;
            // The script alone decides whether a show succeeds: a unit that was never loaded is
            // displayed too, and this erase then removes nothing.
            readyUnits.erase(adUnitId);
            showing_.insert(adUnitId);
            onInterstitialDisplayed().Raise(adUnitId, Info(adUnitId));
            // Read when the ad is displayed, not when the show is requested.
            if (hideAfterSeconds) {
                MainThread::PostAfter(*hideAfterSeconds, [this, alive, adUnitId] {
                    if (*alive) CloseInterstitial(adUnitId);
                });
            }
        },
        [this, alive = alive_, adUnitId](int code, const std::string& message) {
            if (*alive) onInterstitialDisplayFailed().Raise(adUnitId, AdErrorInfo{code, message}, Info(adUnitId));
        });
}

void FakeAdMediation::CloseInterstitial(const std::string& adUnitId) {
    // erase returns the number removed, so a unit that is not showing gives 0 and no event. This
    // lets a test close an ad before its timer fires without a second hidden event.
    if (!showing_.erase(adUnitId)) return;
    onInterstitialHidden().Raise(adUnitId, Info(adUnitId));
}

void FakeAdMediation::ClickInterstitial(const std::string& adUnitId) {
    if (showing_.count(adUnitId)) onInterstitialClicked().Raise(adUnitId, Info(adUnitId));
}

// Raises info exactly as given, without adInfo and without checking that the unit is showing.
void FakeAdMediation::PayRevenue(const std::string& adUnitId, const AdInfo& info, bool rewarded) {
    (rewarded ? onRewardedRevenuePaid() : onInterstitialRevenuePaid()).Raise(adUnitId, info);
}

}  // namespace sdk

/*
 * Answers load and show requests by posting steps to MainThread, so events are raised from those
 * steps and not inside the call. A load puts the unit in ready_; a show takes it out, sets
 * showing_ and hands the card to the presenter, whose closed callback ends the show. The posted
 * steps and that callback hold alive_, which the destructor sets to false, so late ones do
 * nothing.
 */
#include "sdk/mediation/DesktopAdMediation.h"

#include "sdk/common/MainThread.h"

namespace sdk {

namespace {
// One presenter for the whole process, built on first use and empty until SetCardPresenter fills
// it.
DesktopAdMediation::CardPresenter& Presenter() {
    static DesktopAdMediation::CardPresenter presenter;
    return presenter;
}
}  // namespace

void DesktopAdMediation::SetCardPresenter(CardPresenter presenter) { Presenter() = std::move(presenter); }

DesktopAdMediation::DesktopAdMediation() = default;
DesktopAdMediation::~DesktopAdMediation() { *alive_ = false; }

AdInfo DesktopAdMediation::Info(const std::string& adUnitId) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.networkName = kNetworkName;
    return info;
}

void DesktopAdMediation::Initialize() {
    MainThread::Post([this, alive = alive_] {
        if (!*alive || initialized_) return;
        initialized_ = true;
        onSdkInitialized().Raise();
    });
}

bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) { return ready_.count(adUnitId) > 0; }

void DesktopAdMediation::LoadInterstitial(const std::string& adUnitId) {
    MainThread::Post([this, alive = alive_, adUnitId] {
        if (!*alive) return;
        if (!initialized_) {
            onInterstitialLoadFailed().Raise(adUnitId, AdErrorInfo{-1, "the ad service is not started"});
        } else if (adUnitId.empty()) {
            onInterstitialLoadFailed().Raise(adUnitId, AdErrorInfo{-2, "no ad unit"});
        } else {
            // A set, so loading the same unit twice still gives one show.
            ready_.insert(adUnitId);
            onInterstitialLoaded().Raise(adUnitId, Info(adUnitId));
        }
    });
}

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId) {
    MainThread::Post([this, alive = alive_, adUnitId] {
        if (!*alive) return;
        const AdInfo info = Info(adUnitId);
        if (!ready_.count(adUnitId)) {
            onInterstitialDisplayFailed().Raise(adUnitId, AdErrorInfo{-3, "no interstitial is loaded"}, info);
            return;
        }
        // One card at a time, whatever its unit. The refused unit stays in ready_ and can be shown
        // later without a new load.
        if (showing_) {
            onInterstitialDisplayFailed().Raise(adUnitId, AdErrorInfo{-4, "an interstitial is already showing"}, info);
            return;
        }
        if (!Presenter()) {
            onInterstitialDisplayFailed().Raise(adUnitId, AdErrorInfo{-5, "no interstitial card can be shown here"}, info);
            return;
        }
        // State changes before the events, so a handler that asks IsInterstitialReady already gets
        // false and knows to load again.
        ready_.erase(adUnitId);
        showing_ = true;
        onInterstitialDisplayed().Raise(adUnitId, info);
        onInterstitialRevenuePaid().Raise(adUnitId, info);
        Presenter()(info, kCloseButtonDelaySeconds, [this, alive, adUnitId, info] {
            // The first call clears showing_, so an immediate second call raises no second hidden
            // event.
            if (!*alive || !showing_) return;
            showing_ = false;
            onInterstitialHidden().Raise(adUnitId, info);
        });
    });
}

}  // namespace sdk

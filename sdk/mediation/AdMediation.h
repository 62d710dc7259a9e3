/*
 * Defines the interface through which interstitials are loaded and shown, together with the
 * consent state and events common to its implementations. Requests return nothing; their results
 * arrive through the events, so a caller subscribes before it calls Initialize, LoadInterstitial
 * or ShowInterstitial. The base class stores the settings and the events, and a derived class
 * supplies the behaviour.
 */
#pragma once
#include <string>
#include <vector>

#include "sdk/common/ServiceEvent.h"
#include "sdk/mediation/AdInfo.h"

namespace sdk {

// The ad-mediation service that serves interstitials. Every event is raised on the main thread.
class AdMediation {
public:
    using AdEvent = ServiceEvent<const std::string& /*adUnitId*/, const AdInfo&>;
    using AdErrorEvent = ServiceEvent<const std::string& /*adUnitId*/, const AdErrorInfo&>;
    using DisplayFailedEvent = ServiceEvent<const std::string& /*adUnitId*/, const AdErrorInfo&, const AdInfo&>;

    // Virtual, so that an implementation can be deleted through a pointer to this class.
    virtual ~AdMediation() = default;

    static AdMediation& Current();
    static void SetCurrent(AdMediation* service);

    // An override of these setters has to call the base version as well, or the plain getters
    // below keep returning the old value.
    virtual void SetHasUserConsent(bool consent) { hasUserConsent_ = consent; }
    virtual void SetDoNotSell(bool doNotSell) { doNotSell_ = doNotSell; }
    virtual void SetTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) { testDevices_ = std::move(ids); }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool IsDoNotSell() const { return doNotSell_; }
    const std::vector<std::string>& TestDeviceAdvertisingIdentifiers() const { return testDevices_; }

    // Starts the service; onSdkInitialized follows.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    // Answers with loaded or load failed.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    // Answers with displayed and later hidden, or with display failed.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    // The events are private, so a derived class raises them through the same accessors that
    // listeners use to subscribe.
    ServiceEvent<>& onSdkInitialized() { return sdkInitialized_; }
    AdEvent& onInterstitialLoaded() { return loaded_; }
    AdErrorEvent& onInterstitialLoadFailed() { return loadFailed_; }
    AdEvent& onInterstitialDisplayed() { return displayed_; }
    AdEvent& onInterstitialClicked() { return clicked_; }
    AdEvent& onInterstitialHidden() { return hidden_; }
    DisplayFailedEvent& onInterstitialDisplayFailed() { return displayFailed_; }
    AdEvent& onInterstitialRevenuePaid() { return interstitialRevenue_; }
    AdEvent& onRewardedRevenuePaid() { return rewardedRevenue_; }

private:
    // Until the setters are called, consent counts as not given and do-not-sell as not requested.
    bool hasUserConsent_ = false;
    bool doNotSell_ = false;
    std::vector<std::string> testDevices_;
    ServiceEvent<> sdkInitialized_;
    AdEvent loaded_, displayed_, clicked_, hidden_, interstitialRevenue_, rewardedRevenue_;
    AdErrorEvent loadFailed_;
    DisplayFailedEvent displayFailed_;
};

}  // namespace sdk

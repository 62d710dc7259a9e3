#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Starts the ad-mediation service once: at once when the consent service already knows a status,
// otherwise when the consent flow has finished.
class AdMediationInitializer : public engine::Component {
public:
    static inline engine::Ref<AdMediationInitializer> Instance;

    void Awake() override;
    void Start() override;

    void InitializeAdMediation();

private:
    bool isInitialized = false;
    engine::Subscription initialized;
};

}  // namespace game

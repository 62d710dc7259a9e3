#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Button;
}

namespace game {

// Placed on the share button: every press is reported to analytics, past the telemetry gate.
class ShareButtonEventLogger : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

private:
    void LogAnalyticsEvent();

    const std::string analyticsEventName = "share_button_clicked";
    engine::Ref<engine::Button> button;
    engine::UiListenerToken listener = 0;
};

}  // namespace game

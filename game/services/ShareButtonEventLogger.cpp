/*
 * Attaches a listener to the Button on the same object and sends one analytics event per press,
 * from Awake until OnDestroy removes the listener.
 */
#include "game/services/ShareButtonEventLogger.h"

#include "engine/ui/Button.h"
#include "game/base/CustomLogger.h"
#include "sdk/analytics/Analytics.h"

namespace game {

namespace {
constexpr const char* kCaller = "ShareButtonEventLogger";
}

void ShareButtonEventLogger::Awake() {
    button = GetComponent<engine::Button>();
    if (!button) {
        CustomLogger::Log(kCaller, "No Button component found on " + gameObject()->name() + ".");
        return;
    }
    // The Ref lets the callback do nothing once this component is gone.
    engine::Ref<ShareButtonEventLogger> self(this);
    listener = button->onClick.AddListener([self] { if (self) self->LogAnalyticsEvent(); });
}

void ShareButtonEventLogger::OnDestroy() {
    // The button is null when Awake found none.
    if (button) button->onClick.RemoveListener(listener);
}

void ShareButtonEventLogger::LogAnalyticsEvent() {
    sdk::Analytics::Current().LogEvent(analyticsEventName);
    CustomLogger::Log(kCaller, "Analytics event logged: " + analyticsEventName);
}

}  // namespace game

/*
 * Passes a tap on a component of the same object to analytics and to the log.
 */
#include "game/presentation/LogClickableMeshEvent.h"

#include "game/base/CustomLogger.h"
#include "game/presentation/ClickableMesh.h"
#include "sdk/analytics/Analytics.h"

namespace game {

void LogClickableMeshEvent::Awake() {
    if (auto* clickable = GetComponent<ClickableMesh>()) listener = clickable->onClick.AddListener([this] { OnTapped(); });
}

void LogClickableMeshEvent::OnDestroy() {
    // The listener captures a bare this, so it must come off before this component is gone; the
    // saved token picks out which one.
    if (auto* clickable = GetComponent<ClickableMesh>()) clickable->onClick.RemoveListener(listener);
}

void LogClickableMeshEvent::OnTapped() {
    sdk::Analytics::Current().LogEvent(analyticsEventName);
    CustomLogger::Log("LogClickableMeshEvent", "Analytics event logged: " + analyticsEventName);
}

}  // namespace game

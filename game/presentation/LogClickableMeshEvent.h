#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

namespace game {

// Sends an analytics event, straight to the analytics service, for every tap on the
// ClickableMesh of its own object.
class LogClickableMeshEvent : public engine::Component {
public:
    std::string analyticsEventName = "newspaper_clicked";

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTapped();

    engine::UiListenerToken listener = 0;
};

}  // namespace game

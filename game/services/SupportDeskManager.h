#pragma once
#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace game {

// The customer-support desk: installed at creation, the player logged in one second later under
// the cloud-save user id, FAQs and a support conversation on request. It keeps the last engine log
// lines.
class SupportDeskManager : public engine::Component {
public:
    std::deque<std::string> logMessages;
    int maxLogMessages = 100;

    void Awake() override;

    void ShowFAQs();
    void StartConversation();

private:
    void HandleLog(const std::string& text, engine::LogType type);
    engine::Routine StartSupportDeskLogin();

    engine::Subscription logLines;
};

}  // namespace game

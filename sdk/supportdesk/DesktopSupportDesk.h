#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "sdk/supportdesk/SupportDesk.h"

namespace sdk {

// The support desk on the desktop. Installing checks the account settings; with no account at
// all (no platform id, domain or key, as the shipped settings are) the desk works on its own.
// The login keeps the player's data for this run. The FAQs and the conversation open the web
// pages named in the settings ("supportDesk.faqAddress", "supportDesk.conversationAddress") in
// the browser; where none is named, the form presenter (the game's interface) shows the desk's
// own FAQ and contact form, and the messages sent there are kept, one JSON line each, in
// "support_messages.jsonl" in the data folder.
class DesktopSupportDesk : public SupportDesk {
public:
    static constexpr const char* kMessagesFileName = "support_messages.jsonl";
    enum class FormKind { Faq, Contact };
    // Keeps a message for the support team; false when it could not be kept.
    using SendMessage = std::function<bool(const std::string& message)>;
    using FormPresenter = std::function<void(FormKind kind, SendMessage send)>;
    static void SetFormPresenter(FormPresenter presenter);

    ~DesktopSupportDesk() override { *self_ = nullptr; }

    void Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) override;
    bool Login(const std::map<std::string, std::string>& userData) override;
    void ShowFAQs(const ConfigMap& config) override;
    void ShowConversation(const ConfigMap& config) override;

    bool IsInstalled() const { return installed_; }
    const std::map<std::string, std::string>& User() const { return user_; }
    bool KeepMessage(const std::string& message);

private:
    void Open(const char* setting, FormKind kind);

    bool installed_ = false;
    std::map<std::string, std::string> user_;
    // Shared with forms still open, which may outlive this object.
    std::shared_ptr<DesktopSupportDesk*> self_ = std::make_shared<DesktopSupportDesk*>(this);
};

}  // namespace sdk

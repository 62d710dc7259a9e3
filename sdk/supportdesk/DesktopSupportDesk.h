#pragma once
#include <map>
#include <string>

#include "sdk/supportdesk/SupportDesk.h"

namespace sdk {

// The support desk on the desktop: installing checks the account settings, the login keeps the
// player's data for this run, and the FAQs and the conversation open the web pages named in the
// settings ("supportDesk.faqAddress", "supportDesk.conversationAddress") in the browser.
class DesktopSupportDesk : public SupportDesk {
public:
    void Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) override;
    bool Login(const std::map<std::string, std::string>& userData) override;
    void ShowFAQs(const ConfigMap& config) override;
    void ShowConversation(const ConfigMap& config) override;

    bool IsInstalled() const { return installed_; }
    const std::map<std::string, std::string>& User() const { return user_; }

private:
    void Open(const char* setting);

    bool installed_ = false;
    std::map<std::string, std::string> user_;
};

}  // namespace sdk

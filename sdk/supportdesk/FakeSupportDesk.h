#pragma once
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/supportdesk/SupportDesk.h"

namespace sdk {

// The support desk for tests: install throws the scripted error, the login answers the scripted
// result, and every call is recorded.
class FakeSupportDesk : public SupportDesk {
public:
    struct Installation {
        std::string platformId;
        std::string domain;
        ConfigMap config;
    };
    std::optional<std::string> installError;
    bool loginResult = true;

    std::vector<Installation> installations;
    std::vector<std::map<std::string, std::string>> logins;
    int faqShows = 0;
    int conversationShows = 0;

    void Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) override {
        if (installError) throw std::runtime_error(*installError);
        installations.push_back({platformId, domain, config});
    }
    bool Login(const std::map<std::string, std::string>& userData) override {
        logins.push_back(userData);
        return loginResult;
    }
    void ShowFAQs(const ConfigMap&) override { ++faqShows; }
    void ShowConversation(const ConfigMap&) override { ++conversationShows; }
};

}  // namespace sdk

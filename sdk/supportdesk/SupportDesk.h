#pragma once
#include <map>
#include <string>
#include <variant>

namespace sdk {

// The customer-support service: install, log the player in, FAQs and a support conversation.
class SupportDesk {
public:
    using ConfigMap = std::map<std::string, std::variant<bool, std::string>>;

    virtual ~SupportDesk() = default;

    // The service, or none where it is not available.
    static SupportDesk* Instance();
    // nullptr returns to the desktop form; SetUnavailable makes Instance answer none.
    static void SetCurrent(SupportDesk* service);
    static void SetUnavailable();

    // Throws std::runtime_error when it cannot be installed.
    virtual void Install(const std::string& platformId, const std::string& domain, const ConfigMap& config) = 0;
    virtual bool Login(const std::map<std::string, std::string>& userData) = 0;
    virtual void ShowFAQs(const ConfigMap& config) = 0;
    virtual void ShowConversation(const ConfigMap& config) = 0;
};

}  // namespace sdk

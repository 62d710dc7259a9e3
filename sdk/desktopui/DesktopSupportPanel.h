#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class InputField;
class Scene;
class Text;
}  // namespace engine

namespace sdk {

// The desktop support desk's form, on a canvas of its own above the game: the FAQ (questions
// with their answers) and a contact form with a message field. Send hands the message to the
// desk and says whether it was kept; Close closes the whole panel. The component sits on the
// panel's root object.
class DesktopSupportPanel : public engine::Component {
public:
    enum class Page { Faq, Contact };
    // Keeps a message for the support team; false when it could not.
    using Send = std::function<bool(const std::string& message)>;

    static constexpr const char* kObjectName = "DesktopSupportPanel";
    static constexpr const char* kFaqPageName = "SupportFaqPage";
    static constexpr const char* kContactPageName = "SupportContactPage";
    static constexpr const char* kFaqButtonName = "SupportFaqButton";
    static constexpr const char* kContactButtonName = "SupportContactButton";
    static constexpr const char* kMessageFieldName = "SupportMessageField";
    static constexpr const char* kSendButtonName = "SupportSendButton";
    static constexpr const char* kStatusName = "SupportStatusText";
    static constexpr const char* kCloseButtonName = "SupportCloseButton";

    // Opens the panel on a page; a panel already open switches to that page instead.
    static DesktopSupportPanel* Open(engine::Scene& scene, Page page, Send send);

    Page page() const { return page_; }
    void ShowPage(Page page);
    // What the Send button does: an empty message is refused with a hint and stays unsent.
    void SendMessage();
    void Close();

private:
    void Build(engine::Scene& scene);

    Page page_ = Page::Faq;
    Send send_;
    engine::Ref<engine::GameObject> faqPage_;
    engine::Ref<engine::GameObject> contactPage_;
    engine::Ref<engine::InputField> message_;
    engine::Ref<engine::Text> status_;
};

}  // namespace sdk

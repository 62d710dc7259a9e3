/*
 * Shows a support panel with two pages, of which one is visible at a time. Open reuses a live
 * panel or creates one, Build makes both pages and their buttons once, and ShowPage switches
 * between them by activating their objects. SendMessage reads the field, passes the text to the
 * stored send_ callback and writes the outcome to the status label. Close hides the panel and
 * queues it for destruction.
 */
#include "sdk/desktopui/DesktopSupportPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "sdk/desktopui/DesktopOverlay.h"

namespace sdk {

using engine::Color;
using engine::UiKit;
using engine::Vector2;

namespace {

// The body colour at a lower alpha, so the placeholder looks fainter than typed text.
const Color kHint{0.28f, 0.3f, 0.36f, 0.45f};
const Color kField{0.94f, 0.95f, 0.97f, 1.0f};
const Color kBlue{0.22f, 0.5f, 0.78f, 1.0f};
constexpr Color kTitle = DesktopOverlay::kTitle;
constexpr Color kBody = DesktopOverlay::kBody;
constexpr Color kGrey = DesktopOverlay::kGrey;
constexpr Color kWhite = DesktopOverlay::kWhite;

constexpr float kPanelWidth = 960.0f;
constexpr float kInnerWidth = 860.0f;

const char* const kFaq =
    "<b>How do I steer?</b>\n"
    "Press, drag left or right and let go, as a finger on a phone would.\n\n"
    "<b>How does an animal hatch?</b>\n"
    "Each animal has a yolk threshold. When a run's score reaches it, the best animal it reaches hatches.\n\n"
    "<b>Where is my progress kept?</b>\n"
    "In the game's data folder on this computer, and in the cloud save when one is set up.\n\n"
    "<b>How do I start over?</b>\n"
    "Settings, More, Reset progress: type RESET and confirm.\n\n"
    "<b>Can I change my ad choice?</b>\n"
    "Yes: Settings, More, Privacy options.";

}  // namespace

DesktopSupportPanel* DesktopSupportPanel::Open(engine::Scene& scene, Page page, Send send) {
    for (DesktopSupportPanel* open : scene.FindObjectsOfType<DesktopSupportPanel>()) {
        // Close deactivates the panel before it is destroyed, so an inactive one is on its way out
        // and must not be reused.
        if (!open->gameObject()->activeSelf()) continue;
        // The newest request's callback replaces the old one. Text already typed in the field
        // stays.
        open->send_ = std::move(send);
        open->ShowPage(page);
        return open;
    }
    engine::GameObject* root = DesktopOverlay::CreateCanvas(scene, kObjectName, DesktopOverlay::kBackdrop);
    auto* panel = root->AddComponent<DesktopSupportPanel>();
    panel->send_ = std::move(send);
    panel->Build(scene);
    // Must follow Build, which creates the pages and leaves both active; this call hides the other
    // one.
    panel->ShowPage(page);
    return panel;
}

void DesktopSupportPanel::Build(engine::Scene& scene) {
    const Vector2 top(0.5f, 1.0f), bottom(0.5f, 0.0f), centre(0.5f);
    engine::Transform* p =
        DesktopOverlay::Card(scene, transform(), Vector2(kPanelWidth, 1500.0f), "Support", 64.0f, kInnerWidth);

    engine::Ref<DesktopSupportPanel> self(this);
    // Wraps an action so that it runs only while the panel still exists. The listener keeps its
    // own copies of the reference and the action, since both must outlast Build.
    auto bind = [self](engine::Button* button, std::function<void(DesktopSupportPanel&)> action) {
        button->onClick.AddListener([self, action] {
            if (self) action(*self);
        });
    };
    // The two tabs are 410 wide at -215 and 215, which leaves a gap of 20 and spans 840 of the 860
    // inner width.
    bind(DesktopOverlay::MakeButton(scene, p, kFaqButtonName, "FAQ", top, Vector2(-215.0f, -200.0f),
                                    Vector2(410.0f, 110.0f), kGrey, kTitle),
         [](DesktopSupportPanel& s) { s.ShowPage(Page::Faq); });
    bind(DesktopOverlay::MakeButton(scene, p, kContactButtonName, "Contact us", top, Vector2(215.0f, -200.0f),
                                    Vector2(410.0f, 110.0f), kGrey, kTitle),
         [](DesktopSupportPanel& s) { s.ShowPage(Page::Contact); });

    // The FAQ.
    engine::RectTransform* faq =
        UiKit::Element(scene, p, kFaqPageName, centre, Vector2(0.0f, -40.0f), Vector2(kInnerWidth, 980.0f));
    engine::Text* answers = UiKit::Label(scene, faq->transform(), "FaqText", kFaq, 36.0f, centre, Vector2(0.0f),
                                         Vector2(kInnerWidth, 980.0f), kBody);
    answers->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Top);
    // ShowPage switches this object, and everything on the page goes with it.
    faqPage_ = faq->gameObject();

    // The contact form: a line of text and Send.
    engine::RectTransform* contact =
        UiKit::Element(scene, p, kContactPageName, centre, Vector2(0.0f, -40.0f), Vector2(kInnerWidth, 980.0f));
    // Field, Send button and status label all hang under this page, so hiding it hides the whole
    // contact form.
    engine::Transform* c = contact->transform();
    UiKit::Label(scene, c, "ContactText",
                 "Tell us what went wrong or what you would like. Tap the field, type, and press Send.", 38.0f, top,
                 Vector2(0.0f, -90.0f), Vector2(kInnerWidth, 180.0f), kBody);
    engine::Image* field = UiKit::Panel(scene, c, kMessageFieldName, top, Vector2(0.0f, -300.0f),
                                        Vector2(kInnerWidth, 120.0f), kField, 24.0f);
    auto* input = field->gameObject()->AddComponent<engine::InputField>();
    // The length is limited here alone; SendMessage does not check it again.
    input->characterLimit = 300;
    // The text is 40 narrower than the field, which leaves a margin of 20 on each side when
    // centred. The placeholder uses the same box, so hint and typed text line up.
    engine::Text* typed = UiKit::Label(scene, field->transform(), "Text", "", 38.0f, centre, Vector2(0.0f),
                                       Vector2(kInnerWidth - 40.0f, 110.0f), kTitle);
    typed->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    engine::Text* placeholder = UiKit::Label(scene, field->transform(), "Placeholder", "Your message", 38.0f, centre,
                                             Vector2(0.0f), Vector2(kInnerWidth - 40.0f, 110.0f), kHint);
    placeholder->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    // The field is told which label holds the typed text and which one the hint.
    input->textComponent = typed;
    input->placeholder = placeholder;
    message_ = input;
    bind(DesktopOverlay::MakeButton(scene, c, kSendButtonName, "Send", top, Vector2(0.0f, -470.0f),
                                    Vector2(420.0f, 120.0f), kBlue, kWhite),
         [](DesktopSupportPanel& s) { s.SendMessage(); });
    // Empty until SendMessage has something to report.
    status_ = UiKit::Label(scene, c, kStatusName, "", 36.0f, top, Vector2(0.0f, -620.0f), Vector2(kInnerWidth, 140.0f),
                           kBody);
    contactPage_ = contact->gameObject();

    // Placed on the card and not on a page, so it stays visible whichever page is shown.
    bind(DesktopOverlay::MakeButton(scene, p, kCloseButtonName, "Close", bottom, Vector2(0.0f, 100.0f),
                                    Vector2(kInnerWidth, 120.0f), kGrey, kTitle),
         [](DesktopSupportPanel& s) { s.Close(); });
}

void DesktopSupportPanel::ShowPage(Page page) {
    // Recorded even if a page object is gone, so page() gives the last page asked for.
    page_ = page;
    if (faqPage_) faqPage_->SetActive(page == Page::Faq);
    if (contactPage_) contactPage_->SetActive(page == Page::Contact);
}

void DesktopSupportPanel::SendMessage() {
    // Both are needed: one gives the text, the other shows the result.
    if (!message_ || !status_) return;
    std::string text = message_->text();
    // Finds the first character that is neither a space nor a tab. Two spaces followed by "hi"
    // give 2, so "hi" is sent; a field with nothing but blanks gives npos and is refused.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        status_->SetText("Please write a message first.");
        return;
    }
    // Without a callback the test stops at send_, so the player sees the failure text and no empty
    // function is called.
    const bool kept = send_ && send_(text.substr(first));
    if (!kept) {
        status_->SetText("Your message could not be saved. Please try again.");
        // The typed text stays in the field for another try.
        return;
    }
    // Cleared only after the message was kept, so a second press on Send is refused as empty and
    // does not send it twice.
    message_->SetText("");
    status_->SetText("Thank you! Your message is kept for our support team.");
}

void DesktopSupportPanel::Close() {
    // Takes the panel off the screen at once and lets Open pass over it while destruction is
    // pending.
    gameObject()->SetActive(false);
    scene()->Destroy(gameObject());
}

}  // namespace sdk

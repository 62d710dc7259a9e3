/*
 * Builds and runs one interstitial card. Show creates the canvas, attaches the component, stores
 * the callback and the due time, builds the interface and then runs the first countdown step
 * itself. From there Update repeats that step each frame until the countdown label gives way to
 * the close button. Close ends the card by hiding it, queueing its object for destruction and only
 * then calling the stored callback.
 */
#include "sdk/desktopui/DesktopAdCard.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "sdk/desktopui/DesktopOverlay.h"

namespace sdk {

using engine::Color;
using engine::UiKit;
using engine::Vector2;

namespace {

const Color kSky{0.35f, 0.73f, 0.96f, 1.0f};
const Color kCard{1.0f, 0.84f, 0.3f, 1.0f};
const Color kMeadow{0.45f, 0.78f, 0.35f, 1.0f};
const Color kEgg{1.0f, 0.98f, 0.92f, 1.0f};
const Color kYolk{1.0f, 0.66f, 0.12f, 1.0f};
const Color kInk{0.2f, 0.16f, 0.1f, 1.0f};
const Color kTag{0.2f, 0.16f, 0.1f, 0.75f};
const Color kCloseColor{1.0f, 1.0f, 1.0f, 0.95f};

}  // namespace

DesktopAdCard* DesktopAdCard::Show(engine::Scene& scene, const AdInfo& ad, float closeButtonDelaySeconds,
                                   std::function<void()> closed) {
    engine::GameObject* root = DesktopOverlay::CreateCanvas(scene, kObjectName, kSky);
    auto* card = root->AddComponent<DesktopAdCard>();
    card->onClosed_ = std::move(closed);
    // A negative delay counts as zero. With the clock at 12.0 and a delay of 5 the button is due
    // at 17.0.
    card->closeButtonDue_ = engine::Time::unscaledTimeAsDouble() + std::max(0.0f, closeButtonDelaySeconds);
    card->Build(scene, ad);
    // Run once here so that a zero delay gives a usable button at once, and a longer one its first
    // countdown text, without waiting for Update.
    card->ShowCloseButtonWhenDue();
    return card;
}

void DesktopAdCard::Build(engine::Scene& scene, const AdInfo& ad) {
    engine::Transform* root = transform();
    engine::Transform* p =
        UiKit::Panel(scene, root, "Card", Vector2(0.5f), Vector2(0.0f, -40.0f), Vector2(900.0f, 1240.0f), kCard, 60.0f)
            ->transform();
    UiKit::Label(scene, p, "Title", std::string("<b>") + kTitle + "</b>", 64.0f, Vector2(0.5f, 1.0f),
                 Vector2(0.0f, -150.0f), Vector2(800.0f, 200.0f), kInk);

    // A meadow with a big fried egg on it: cheerful, and plainly not a real ad.
    UiKit::Panel(scene, p, "Meadow", Vector2(0.5f), Vector2(0.0f, -20.0f), Vector2(760.0f, 520.0f), kMeadow, 40.0f);
    for (const auto& [name, size, color] : {std::tuple{"Egg", 380.0f, kEgg}, std::tuple{"Yolk", 170.0f, kYolk}}) {
        engine::RectTransform* rt = UiKit::Element(scene, p, name, Vector2(0.5f), Vector2(0.0f, -20.0f), Vector2(size));
        auto* image = rt->gameObject()->AddComponent<engine::Image>();
        image->sprite = engine::SpriteShapes::Circle(static_cast<int>(size));
        image->color = color;
        // The shapes are decoration and must not become hit targets.
        image->raycastTarget = false;
    }
    UiKit::Label(scene, p, "Text",
                 "A full-screen ad would play here between two runs. This desktop build shows this card instead.",
                 38.0f, Vector2(0.5f, 0.0f), Vector2(0.0f, 160.0f), Vector2(780.0f, 200.0f), kInk);
    // An ad without a unit identifier is tagged "house".
    UiKit::Label(scene, root, "AdTag",
                 "Ad \xC2\xB7 " + (ad.adUnitIdentifier.empty() ? std::string("house") : ad.adUnitIdentifier), 30.0f,
                 Vector2(0.0f, 1.0f), Vector2(210.0f, -70.0f), Vector2(380.0f, 60.0f), kTag);

    // Countdown and button share one anchor, position and size, so that one can replace the other
    // without a shift.
    const Vector2 corner(1.0f, 1.0f), place(-140.0f, -90.0f), size(220.0f, 100.0f);
    countdown_ = UiKit::Label(scene, root, "AdCardCountdown", "", 36.0f, corner, place, size, kInk);
    engine::Button* close = DesktopOverlay::MakeButton(scene, root, kCloseButtonName, "Close", corner, place, size,
                                                       kCloseColor, kInk);
    // The listener holds a Ref rather than a bare this and tests it on each click, so a click does
    // nothing once the card is gone.
    engine::Ref<DesktopAdCard> self(this);
    close->onClick.AddListener([self] {
        if (self) self->Close();
    });
    closeButton_ = close->gameObject();
    close->gameObject()->SetActive(false);
}

// The button's own active flag is the state; there is no second flag to keep in step.
bool DesktopAdCard::closeButtonShown() const { return closeButton_ && closeButton_->activeSelf(); }

void DesktopAdCard::ShowCloseButtonWhenDue() {
    if (closed_ || closeButtonShown()) return;
    const double remaining = closeButtonDue_ - engine::Time::unscaledTimeAsDouble();
    if (remaining <= 1e-9) {
        if (countdown_) countdown_->gameObject()->SetActive(false);
        if (closeButton_) closeButton_->SetActive(true);
        return;
    }
    // Rounds up to whole seconds: 4.2 left shows 5. The small tolerance absorbs floating-point
    // error, so 3.0000000001 shows 3 and not 4.
    const int seconds = static_cast<int>(std::ceil(remaining - 1e-9));
    // The text is rewritten only when the second changes. The initial -1 never matches, as seconds
    // is at least 1 here.
    if (seconds != countdownShown_ && countdown_) {
        countdownShown_ = seconds;
        countdown_->SetText("Close in " + std::to_string(seconds));
    }
}

void DesktopAdCard::Update() { ShowCloseButtonWhenDue(); }

void DesktopAdCard::Close() {
    if (closed_) return;
    closed_ = true;
    // The callback is taken out first and runs last, when the card is already hidden and marked
    // closed; a call back into Close then returns at once.
    auto closed = std::move(onClosed_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    onClosed_ = nullptr;
    gameObject()->SetActive(false);
    scene()->Destroy(gameObject());
    if (closed) engine::Guarded([&] { closed(); });
}

}  // namespace sdk

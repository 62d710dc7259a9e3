/*
 * Builds the scene objects for the app's services and the rating popup that asks players for
 * stars. Build hangs one object per service under the managers' transform, each carrying a single
 * component, and then builds the popup if it was given a rating manager. BuildRatingPopup makes a
 * canvas with a dimmer and two hidden panels, and hands the pieces to RatingUIManager through its
 * fields. The star sprites are painted pixel by pixel here, while panels, labels and buttons come
 * from the shared UI helpers. Nothing here reacts to taps; the code only creates, places and
 * wires.
 */
#include "game/scene/ServiceObjects.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/run/GameInitializer.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"
#include "game/services/AdConsentManager.h"
#include "game/services/AdMediationInitializer.h"
#include "game/services/AdRevenueTracker.h"
#include "game/services/AnalyticsServiceManager.h"
#include "game/services/CloudDatabaseManager.h"
#include "game/services/CrashReportManager.h"
#include "game/services/GlobalExceptionHandler.h"
#include "game/services/LeaderboardManager.h"
#include "game/ui/RatingUIManager.h"
#include "game/services/ReviewManager.h"
#include "game/services/ShareManager.h"
#include "game/services/SupportDeskManager.h"

namespace game {

using palette::kBrown;
using palette::kCream;
using palette::kStarGold;

namespace {
using engine::Color;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;

// Above the run's interface, so the popup covers the menu and the HUD.
constexpr int kPopupSortingOrder = 50;

// Takes the localization key before the English text, whereas StyledUi::Label wants the text early
// and the key after the colour. Both are strings, so swapping them still compiles.
engine::Text* Label(Scene& scene, Transform* parent, const std::string& name, const std::string& key,
                    const std::string& english, float size, Vector2 position, Vector2 box, bool header = false) {
    return StyledUi::Label(scene, parent, name, english, size, position, box, kBrown, key, header);
}

// The star of the rating popup in two looks, colours baked in: filled gold, or empty (pale inside
// a gold rim).
std::shared_ptr<engine::Sprite> StarSprite(bool filled) {
    constexpr int kSize = 160;
    const std::shared_ptr<engine::Sprite> white = engine::SpriteShapes::Star(kSize);
    const engine::Texture2D& shape = *white->texture();
    auto texture = std::make_shared<engine::Texture2D>(kSize, kSize);
    // Pixel indices run from 0 to 159, so the middle lies between two pixels, at 79.5.
    const float centre = (kSize - 1) * 0.5f;
    constexpr float kInner = 0.68f;  // the pale middle's size against the whole star
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float a = shape.GetPixel(x, y).a;
            Color c = kStarGold;
            if (!filled) {
                // Maps the pixel outward from the centre to sample the same star shape, which
                // makes the sampled star appear shrunk to 0.68. For x = 100 this gives 79.5 + 20.5
                // / 0.68, about 109.6, so column 110. For x = 10 it gives about -23, outside the
                // texture.
                const int ix = static_cast<int>(std::lround(centre + (static_cast<float>(x) - centre) / kInner));
                const int iy = static_cast<int>(std::lround(centre + (static_cast<float>(y) - centre) / kInner));
                // Samples that fall outside the texture count as not covered, which leaves those
                // pixels pure gold.
                const float inner = ix >= 0 && iy >= 0 && ix < kSize && iy < kSize ? shape.GetPixel(ix, iy).a : 0.0f;
                const Color pale(0.93f, 0.9f, 0.82f);
                // Blends from gold to pale by the inner star's coverage, so partly covered edge
                // pixels get a mixed colour instead of a hard step.
                c = Color(kStarGold.r + (pale.r - kStarGold.r) * inner, kStarGold.g + (pale.g - kStarGold.g) * inner,
                          kStarGold.b + (pale.b - kStarGold.b) * inner);
            }
            // Both looks take their alpha from the full-size star, so swapping sprites never
            // changes the outline.
            c.a = a;
            texture->SetPixel(x, y, c);
        }
    }
    texture->Apply();
    return engine::Sprite::Create(texture, engine::Vector4(0.0f), filled ? "StarFilled" : "StarEmpty");
}

// The panel is returned inactive, and its contents are added afterwards by the caller.
engine::GameObject* PopupPanel(Scene& scene, Transform* parent, const std::string& name, Vector2 size) {
    engine::Image* panel = UiKit::Rounded(scene, parent, name, Vector2(0.5f), Vector2(0.0f), size, kCream, 56.0f);
    panel->gameObject()->SetActive(false);
    return panel->gameObject();
}
}  // namespace

void ServiceObjects::BuildRatingPopup(Scene& scene, RatingUIManager& rating) {
    engine::GameObject* canvasObject = scene.CreateGameObject("RatingCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kPopupSortingOrder;
    canvasObject->AddComponent<engine::CanvasScaler>();
    Transform* root = canvasObject->transform();

    // The dimming background takes every tap that misses the popups.
    engine::GameObject* bg = UiKit::Dimmer(scene, root, "RatingBackground", palette::Dimmed(0.6f))->gameObject();
    // The dimmer starts both transparent and inactive, so showing it takes activating the object
    // as well as raising this alpha.
    auto* bgGroup = bg->AddComponent<engine::CanvasGroup>();
    bgGroup->alpha = 0.0f;
    bg->SetActive(false);

    // The star popup.
    engine::GameObject* main = PopupPanel(scene, root, "RatingPopup", Vector2(940, 900));
    Transform* m = main->transform();
    Label(scene, m, "RatingTitle", "RateTitle", "Enjoying Eggfield?", 80, Vector2(0, 320), Vector2(860, 130), true);
    engine::Text* info = Label(scene, m, "RatingInfoText", "RateInfo", "Tap a star to rate the game.", 52, Vector2(0, 170),
                               Vector2(860, 120));
    // Shares its place and box with the info text, so only one of the two should be visible at a
    // time; this one starts hidden.
    engine::Text* thanks = Label(scene, m, "RatingThankYouText", "RateThanks", "Thank you for your rating!", 52,
                                 Vector2(0, 170), Vector2(860, 120));
    thanks->gameObject()->SetActive(false);
    // The stars in a row of their own, so that a star's place among its siblings is its rating.
    engine::RectTransform* row = UiKit::Element(scene, m, "RatingStars", Vector2(0.5f), Vector2(0, -10), Vector2(850, 170));
    // Each look is painted once and shared by all five stars. The empty one must exist before the
    // loop below, which assigns it to every image.
    rating.emptyStar = StarSprite(false);
    rating.filledStar = StarSprite(true);
    for (int i = 0; i < 5; ++i) {
        // Centres land at -340, -170, 0, 170 and 340. With stars 150 wide that leaves gaps of 20,
        // and the outer edges at ±415 fit the row's half width of 425.
        engine::RectTransform* star =
            UiKit::Element(scene, row->transform(), "RatingStar" + std::to_string(i + 1), Vector2(0.5f),
                           Vector2(-340.0f + 170.0f * static_cast<float>(i), 0), Vector2(150, 150));
        auto* image = star->gameObject()->AddComponent<engine::Image>();
        image->sprite = rating.emptyStar;
        star->gameObject()->AddComponent<engine::Button>();
        // Appended in creation order, so index i matches the sibling index and stands for i + 1
        // stars. The list is not cleared first, so the popup is to be built once per manager.
        rating.stars.emplace_back(image);
    }
    // Continue and Submit occupy the same spot and both start hidden, so at most one should be
    // shown at a time.
    rating.continueButton = StyledUi::MakeButton(scene, m, "RatingContinueButton", "Continue", Vector2(0, -280),
                                                 Vector2(520, 160), Color(0.3f, 0.7f, 0.35f, 1), "Continue");
    rating.submitButton = StyledUi::MakeButton(scene, m, "RatingSubmitButton", "Submit", Vector2(0, -280),
                                               Vector2(520, 160), Color(0.98f, 0.6f, 0.15f, 1), "Submit");
    rating.continueButton->gameObject()->SetActive(false);
    rating.submitButton->gameObject()->SetActive(false);

    // The store popup after five stars.
    engine::GameObject* store = PopupPanel(scene, root, "RatingStorePopup", Vector2(940, 760));
    Transform* s = store->transform();
    Label(scene, s, "RatingStoreText", "RateStoreText", "Would you share your stars in the store? It helps us a lot.", 56,
          Vector2(0, 150), Vector2(840, 300));
    rating.storeButton = StyledUi::MakeButton(scene, s, "RatingStoreButton", "Rate in the store", Vector2(0, -110),
                                              Vector2(620, 160), Color(0.98f, 0.6f, 0.15f, 1), "RateStoreButton");
    // Spans y from -345 to -215, just under the store button's lower edge at -190 and inside the
    // panel's bottom at -380.
    rating.closeButton = StyledUi::MakeButton(scene, s, "RatingCloseButton", "Not now", Vector2(0, -280),
                                              Vector2(520, 130), Color(0.55f, 0.5f, 0.45f, 1), "NotNow");

    rating.bgCanvas = bgGroup;
    rating.mainPopup = main;
    rating.storePopup = store;
    rating.infoText = info;
    rating.thankYouText = thanks;
}

// Either pointer may be null: without a privacy button the consent manager's field is left as it
// was, and without a rating manager no popup is built.
void ServiceObjects::Build(Scene& scene, Transform* managers, RatingUIManager* rating,
                           engine::Button* privacyOptionsButton) {
    auto manager = [&](const char* name) { return scene.CreateGameObject(name, managers); };
    manager("AnalyticsServiceManager")->AddComponent<AnalyticsServiceManager>();
    manager("GlobalExceptionHandler")->AddComponent<GlobalExceptionHandler>();
    manager("CrashReportManager")->AddComponent<CrashReportManager>();
    auto* consent = manager("AdConsentManager")->AddComponent<AdConsentManager>();
    if (privacyOptionsButton) consent->privacyButton = privacyOptionsButton;
    manager("AdMediationInitializer")->AddComponent<AdMediationInitializer>();
    manager("AdRevenueTracker")->AddComponent<AdRevenueTracker>();
    manager("ReviewManager")->AddComponent<ReviewManager>();
    manager("ShareManager")->AddComponent<ShareManager>();
    manager("SupportDeskManager")->AddComponent<SupportDeskManager>();
    manager("CloudDatabaseManager")->AddComponent<CloudDatabaseManager>();
    manager("LeaderboardManager")->AddComponent<LeaderboardManager>();
    // Comes after the services, so their objects already exist when this component is created.
    manager("GameInitializer")->AddComponent<GameInitializer>();

    if (rating) BuildRatingPopup(scene, *rating);
}

}  // namespace game

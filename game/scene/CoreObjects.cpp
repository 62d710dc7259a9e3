/*
 * Creates the swipe hints, the pad under the starting point, the frame-rate object and the
 * diagnostics, and returns plain pointers to the main ones. Build is the entry point: it reads the
 * session and the main camera from the finished run, and writes the pad back into the session.
 * BuildTutorial makes the hint panels inactive and invisible, then hands them to the tutorial
 * component, which has to show them. A missing session or camera skips the wiring that needs it,
 * while the objects themselves are still made.
 */
#include "game/scene/CoreObjects.h"

#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/FontCatalog.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/run/ColliderActivatorForStartingObject.h"
#include "game/base/EnableChildrenIfTesting.h"
#include "game/diagnostics/FPSCounter.h"
#include "game/run/FrameRateSetter.h"
#include "game/run/GameSessionManager.h"
#include "game/run/PlaneMovement.h"
#include "game/run/SwipeTutorialManager.h"
#include "game/diagnostics/ZMyClickDebugger.h"
#include "game/diagnostics/ZMyFontchecker.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/FarmParts.h"
#include "game/scene/LocalizationObjects.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"

namespace game {

using engine::Color;
using engine::UiKit;
using engine::Vector2;
using engine::Vector3;

using palette::kHintBackground;
using palette::kSkin;
using palette::kYolk;

namespace {

// An element at an offset from its parent's centre, drawing a sprite (or a plain colour).
engine::RectTransform* Shape(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                             std::shared_ptr<engine::Sprite> sprite, const Color& color, Vector2 at, Vector2 size,
                             bool sliced = false) {
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, Vector2(0.5f), at, size);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The parameter is this function's own copy of the pointer, so moving from it leaves a
    // caller's sprite usable. BuildTutorial relies on that when it passes one arrow to three
    // shapes.
    image->sprite = std::move(sprite);
    // Slicing keeps the corners of a rounded rectangle at their size if the element is resized.
    // The other sprites are stretched whole, as with the pointer, which draws a 150 wide arrow at
    // 130.
    image->type = sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple;
    image->color = color;
    image->raycastTarget = false;
    return rt;
}

// A hidden hint panel with its shared alpha at 0.
engine::CanvasGroup* HintPanel(engine::Scene& scene, engine::Transform* parent, const char* name, Vector2 pivot,
                               Vector2 at, Vector2 size) {
    engine::RectTransform* rt = engine::RectTransform::Create(scene, name, parent);
    // The anchored position places the pivot. With (0.5, 0.5) the panel is centred on that point;
    // with (0.5, 0) the middle of its bottom edge stands on it.
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    // Showing a panel takes two steps, activating it and raising its alpha. Callers add the
    // contents after this, so those are built under an inactive parent.
    rt->gameObject()->SetActive(false);
    return group;
}

// Runs in three stages: the component, then both panels with their shapes, then the wiring between
// them. The manager sits under the managers object, while the canvas is a root object of its own.
void BuildTutorial(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run, CoreObjectRefs& refs) {
    auto* tutorial = scene.CreateGameObject("SwipeTutorialManager", managers)->AddComponent<SwipeTutorialManager>();
    refs.tutorial = tutorial;

    engine::GameObject* canvasObject = scene.CreateGameObject("TutorialCanvas");
    canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;  // over the HUD
    canvasObject->AddComponent<engine::CanvasScaler>();
    engine::Transform* ui = canvasObject->transform();

    // First hint: the text, and a finger that wiggles between two arrows.
    engine::CanvasGroup* first = HintPanel(scene, ui, "SwipeTutorialPanel", Vector2(0.5f), Vector2(0, -330), Vector2(900, 520));
    engine::Transform* firstT = first->transform();
    Shape(scene, firstT, "Background", engine::SpriteShapes::RoundedRectangle(900, 520, 48), kHintBackground, Vector2(0.0f),
          Vector2(900, 520), true);
    StyledUi::Label(scene, firstT, "Hint", "", 62, Vector2(0, 150), Vector2(840, 190), palette::kWhite,
                    "SwipeTutorial");
    // One sprite serves all three arrows. It points right as drawn, so the left arrow is turned by
    // 180 degrees and the pointer of the second hint by -90, which makes it point down.
    auto arrow = engine::SpriteShapes::Arrow(150, 90);
    Shape(scene, firstT, "ArrowRight", arrow, kYolk, Vector2(270, -90), Vector2(150, 90));
    Shape(scene, firstT, "ArrowLeft", arrow, kYolk, Vector2(-270, -90), Vector2(150, 90))
        ->transform()->SetLocalEulerAngles(Vector3(0, 0, 180));
    // The nail and the touch mark are children of the finger, so moving this one transform moves
    // the whole drawing. The finger is 190 tall, which puts its tip at y 95: the touch circle is
    // centred exactly there, and the nail, from 36 to 80, stays inside the outline.
    engine::RectTransform* finger = Shape(scene, firstT, "Finger", engine::SpriteShapes::RoundedRectangle(80, 190, 40), kSkin,
                                          Vector2(0, -110), Vector2(80, 190), true);
    Shape(scene, finger->transform(), "Nail", engine::SpriteShapes::RoundedRectangle(44, 44, 16), Color(1, 0.95f, 0.92f, 1),
          Vector2(0, 58), Vector2(44, 44), true);
    Shape(scene, finger->transform(), "Touch", engine::SpriteShapes::Circle(60), Color(1, 1, 1, 0.5f), Vector2(0, 95),
          Vector2(60, 60));

    // Second hint: a bubble above an arrow whose tip stands on the grown object.
    engine::CanvasGroup* second = HintPanel(scene, ui, "SecondTutorialPanel", Vector2(0.5f, 0.0f), Vector2(0.0f),
                                            Vector2(640, 390));
    // Child offsets count from the panel's centre, although its pivot is at the bottom edge. The
    // panel is 390 high, so that edge is at -195. The pointer, turned upright, reaches from -55 to
    // -185, which leaves its tip 10 above the point where the panel is placed.
    engine::Transform* secondT = second->transform();
    // The game stands still under this hint, so it says how to go on.
    engine::RectTransform* bubble = Shape(scene, secondT, "Bubble", engine::SpriteShapes::RoundedRectangle(620, 230, 40),
                                          kHintBackground, Vector2(0, 70), Vector2(620, 230), true);
    // The two labels share the bubble without overlapping: this one covers y -31 to 99 and the
    // next one -101 to -31, inside a bubble that spans -115 to 115. Keep the sum in step if a
    // height or an offset changes.
    StyledUi::Label(scene, bubble->transform(), "Hint", "", 56, Vector2(0, 34), Vector2(580, 130), palette::kWhite,
                    "AvoidObstacles");
    StyledUi::Label(scene, bubble->transform(), "Hint", "", 40, Vector2(0, -66), Vector2(580, 70), kYolk,
                    "TapToContinue");
    Shape(scene, secondT, "Pointer", arrow, kYolk, Vector2(0, -120), Vector2(130, 90))
        ->transform()->SetLocalEulerAngles(Vector3(0, 0, -90));

    // The component was added before the panels existed, so its fields are still unset while
    // AddComponent runs and are filled here.
    tutorial->tutorialPanel = first;
    tutorial->fingerTransform = finger;
    tutorial->secondTutorialPanel = second;
    tutorial->canvas = canvas;
    tutorial->tutorialObjectPrefab = CoreObjects::TutorialObject();
    // The player is the object that carries the plane movement. Without a session or its movement
    // the field keeps its default value.
    if (run.session && run.session->planeMovement) tutorial->playerTransform = run.session->planeMovement->gameObject();
}

// A straw nest under the egg where the run begins: its collider comes on after the first
// seconds, and it hides once the run has left it behind.
engine::GameObject* BuildStartingObject(engine::Scene& scene) {
    // The same mesh is drawn and used for the collider below, so the shape that is seen and the
    // shape that is touched stay equal.
    auto mesh = FarmParts::Cylinder(1.8f, 0.04f, 24);
    engine::GameObject* pad = FarmParts::Part(scene, nullptr, "StartingObject", mesh, farm::Hay, Vector3(0.0f, 0.01f, 0.0f));
    pad->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    // The mark is as thick as the pad and sits 0.01 higher, so its top lies just above the pad's
    // and the two surfaces do not share a plane.
    FarmParts::Part(scene, pad->transform(), "StartMark", FarmParts::Cylinder(1.1f, 0.04f, 20), farm::HayShade, Vector3(0, 0.01f, 0))
        ->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
    pad->AddComponent<engine::MeshCollider>()->SetMesh(mesh->vertices());
    pad->AddComponent<ColliderActivatorForStartingObject>();
    return pad;
}

}  // namespace

// The function inside runs when the prefab is instantiated, not here. The parts stack up from y 0:
// the base reaches 0.006, and the cone runs from there to 0.116, about 2.4 high once grown 21
// times. At the stripe's height of 0.05 the cone has narrowed to a radius of 0.024, so the
// stripe's 0.026 just shows around it.
engine::Prefab CoreObjects::TutorialObject() {
    return engine::Prefab("TutorialObject", [](engine::Scene& s, engine::Transform* parent) {
        engine::GameObject* root = s.CreateGameObject("TutorialObject", parent);
        engine::Transform* t = root->transform();
        FarmParts::Part(s, t, "Base", FarmParts::Box({0.1f, 0.006f, 0.1f}), farm::White, {0, 0.003f, 0});
        FarmParts::Part(s, t, "Cone", FarmParts::Cone(0.04f, 0.11f, 12), Color(1.0f, 0.45f, 0.1f), {0, 0.061f, 0});
        FarmParts::Part(s, t, "Stripe", FarmParts::Cylinder(0.026f, 0.012f, 12), farm::White, {0, 0.05f, 0});
        return root;
    });
}

CoreObjectRefs CoreObjects::Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run) {
    CoreObjectRefs refs;
    refs.frameRate = scene.CreateGameObject("FrameRateSetter", managers)->AddComponent<FrameRateSetter>();
    BuildTutorial(scene, managers, run, refs);

    refs.startingObject = BuildStartingObject(scene);
    // The pad is built and returned in any case; the session merely gets a second pointer to the
    // same object.
    if (run.session) run.session->startingObject = refs.startingObject;

    // Diagnostics: the frame-time display hides itself in release builds (its switch is on the
    // settings' last page); the font check and the tap logger are testing-only children.
    refs.fps = scene.CreateGameObject("FPSCounter")->AddComponent<FPSCounter>();
    engine::GameObject* diagnostics = scene.CreateGameObject("Diagnostics");
    diagnostics->AddComponent<EnableChildrenIfTesting>();
    engine::GameObject* fontCheck = scene.CreateGameObject("FontChecker", diagnostics->transform());
    fontCheck->AddComponent<ZMyFontchecker>()->fontAsset = engine::FontCatalog::Shared().DefaultFontAsset();
    // Children start switched off, and the component on their parent is what can enable them. The
    // tap logger follows the same pattern, and without a main camera its object stays empty.
    fontCheck->SetActive(false);
    engine::GameObject* clicks = scene.CreateGameObject("ClickDebugger", diagnostics->transform());
    if (run.mainCamera) clicks->AddComponent<ZMyClickDebugger>()->camToDebug = run.mainCamera;
    clicks->SetActive(false);
    return refs;
}

}  // namespace game

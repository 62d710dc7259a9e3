/*
 * Builds the collection's menus from the animal manager's records and wires them together. Build
 * lays a stretched layer on the canvas that carries both menu managers, then makes the list, the
 * close-up and the newspaper. The list and the close-up write back into each animal's record: its
 * entry, its button and its turntable stage. Models reach the interface as pictures, filmed far
 * from the field by cameras that render into textures. The records are read once, here, so the
 * manager must be filled before Build.
 */
#include "game/scene/CollectionUiObjects.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/localization/TextToTextureGenerator.h"
#include "game/presentation/DrawOnceStage.h"
#include "game/progression/AnimalManager.h"
#include "game/scene/AnimalObjects.h"
#include "game/scene/StyledUi.h"
#include "game/scene/UiPalette.h"
#include "game/ui/AnimalMenuManager.h"
#include "game/ui/AnimalMenuUI.h"
#include "game/ui/AnimalMenuUIManager.h"
#include "game/ui/AnimalRotationController.h"
#include "game/ui/CircularText.h"
#include "game/presentation/ClickableMesh.h"
#include "game/presentation/LogClickableMeshEvent.h"
#include "game/ui/PopupAnimator.h"
#include "game/ui/ZoomedInAnimalMenuManager.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::UiKit;
using engine::Vector2;
using engine::Vector3;

using palette::kInk;
using palette::kOrange;
using palette::kPaper;
using palette::kStage;
using palette::kYolk;

namespace {

engine::Image* Dot(Scene& scene, Transform* parent, const std::string& name, Vector2 position, float diameter,
                   const Color& color) {
    engine::RectTransform* rt = UiKit::Element(scene, parent, name, Vector2(0.5f), position, Vector2(diameter));
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The circle sprite is made at the diameter cut to whole units, so its resolution follows the
    // size on screen.
    image->sprite = engine::SpriteShapes::Circle(static_cast<int>(diameter));
    image->color = color;
    // Dots lie on top of buttons; as ray targets they would catch the taps meant for the button
    // behind them.
    image->raycastTarget = false;
    return image;
}

// A panel that fills its entry; both hatch panels carry the threshold in "text_highScore", which
// the collection fills at its start.
engine::RectTransform* EntryPanel(Scene& scene, Transform* entry, const std::string& name) {
    engine::RectTransform* rt = UiKit::Stretched(scene, entry, name);
    // Both panels get the icon and the number at the same place, so nothing jumps when an entry
    // changes from one panel to the other.
    Dot(scene, rt->transform(), "YolkIcon", Vector2(40, -62), 44, kYolk);
    engine::Text* amount =
        StyledUi::Label(scene, rt->transform(), "text_highScore", "0", 46, Vector2(140, -62), Vector2(140, 60), kInk);
    // Left alignment keeps the number beside the icon whatever its length. The icon ends at 40 +
    // 22 = 62 and the label's box starts at 140 - 70 = 70, which leaves a gap of 8.
    amount->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    return rt;
}

// The list's portraits: every animal's model drawn once, at start, into a small picture of its
// own, on a clear background so that the entry's coloured disc shows around it.
std::shared_ptr<engine::RenderTexture> Portrait(Scene& scene, Transform* studio, const AnimalObjects::Species& species,
                                               int index) {
    auto picture = std::make_shared<engine::RenderTexture>(192, 192, 24);
    picture->name = "Portrait_" + species.id;
    GameObject* spot = scene.CreateGameObject("Portrait_" + species.id, studio);
    // The models stand 20 apart, so index 3 is at x = 60. With an extent of 1 the camera sees
    // about 4.3 to each side at its far plane, and the neighbours stay out of the picture.
    spot->transform()->SetLocalPosition(Vector3(20.0f * static_cast<float>(index), 0.0f, 0.0f));
    GameObject* model = AnimalObjects::HatchedTemplate(species).builder()(scene, spot->transform());
    // The meshes face -x and the camera stands on the -z side, so this turn gives a three-quarter
    // view; 90 degrees would be a full front view.
    model->transform()->SetLocalEulerAngles(Vector3(0.0f, -60.0f, 0.0f));
    const engine::Bounds& bounds = species.mesh->bounds();
    const Vector3 size = bounds.size();
    // The largest side sets the camera's distance, so big and small animals fill the picture
    // alike. The floor of 0.5 keeps the camera from moving right up to a tiny mesh: a largest side
    // of 0.2 is framed as if it were 0.5.
    const float extent = std::max({size.x, size.y, size.z, 0.5f});
    GameObject* eye = scene.CreateGameObject("PortraitCamera", spot->transform());
    // With an extent of 1 the camera is 2.3 back and 0.3 up, where 32 degrees cover a height of
    // about 1.3, leaving a margin around the model.
    eye->transform()->SetLocalPosition(bounds.center + Vector3(0.0f, 0.3f * extent, -2.3f * extent));
    // LookAt gets a world position, while the bounds are in the model's space. Adding the two is
    // valid as long as the spot and the studio are neither rotated nor scaled.
    eye->transform()->LookAt(spot->transform()->position() + bounds.center);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 32.0f;
    camera->farClipPlane = 15.0f * extent;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    camera->targetTexture = picture;
    // The picture is square; another aspect would stretch the model.
    camera->SetAspect(1.0f);
    return picture;
}

// One list entry: the animal's hatched and unhatched panels on a button that opens its close-up.
AnimalMenuUI* BuildEntry(Scene& scene, Transform* parent, Transform* studio, int index,
                         const AnimalObjects::Species* species, const AnimalData& animal, Vector2 position) {
    engine::Image* back = UiKit::Rounded(scene, parent, "Entry_" + animal.animalID, Vector2(0.5f), position,
                                         Vector2(460, 225), Color(1, 1, 1, 0.95f), 40.0f);
    GameObject* go = back->gameObject();
    // The button and the entry component share one object, because BuildList finds the button
    // through the entry.
    go->AddComponent<engine::Button>();
    auto* entry = go->AddComponent<AnimalMenuUI>();

    engine::RectTransform* hatched = EntryPanel(scene, go->transform(), "HatchedPanel");
    // Without a matching species the disc falls back to the yolk colour and the portrait below is
    // left out, but the entry still shows its name and threshold.
    Dot(scene, hatched->transform(), "PortraitDisc", Vector2(-140, 0), 170, species ? species->eggColor : kYolk);
    if (species) {
        engine::RectTransform* face = UiKit::Element(scene, hatched->transform(), "Portrait", Vector2(0.5f),
                                                     Vector2(-140, 4), Vector2(180));
        auto* raw = face->gameObject()->AddComponent<engine::RawImage>();
        raw->texture = Portrait(scene, studio, *species, index);
        // A tap on the portrait has to reach the entry's button.
        raw->raycastTarget = false;
    }
    StyledUi::Label(scene, hatched->transform(), "Name", animal.animalName, 54, Vector2(80, 55), Vector2(260, 70),
                    kInk);
    StyledUi::Label(scene, hatched->transform(), "HatchedText", "Hatched", 36, Vector2(80, 0), Vector2(260, 50),
                    Color(0.25f, 0.6f, 0.3f, 1.0f), "Hatched");

    engine::RectTransform* unhatched = EntryPanel(scene, go->transform(), "UnhatchedPanel");
    Dot(scene, unhatched->transform(), "Egg", Vector2(-140, 0), 160, Color(0.78f, 0.76f, 0.72f, 1.0f));
    StyledUi::Label(scene, unhatched->transform(), "Mystery", "?", 100, Vector2(-140, 0), Vector2(160, 160),
                    Color(1, 1, 1, 1));
    StyledUi::Label(scene, unhatched->transform(), "NotHatchedText", "Not hatched yet", 36, Vector2(80, 30),
                    Vector2(270, 90), Color(0.45f, 0.42f, 0.4f, 1.0f), "NotHatchedYet");

    entry->hatchedPanel = hatched->gameObject();
    entry->unhatchedPanel = unhatched->gameObject();
    // Both panels are assigned before this call, so the state from the animal's record finds them
    // in place.
    entry->SetHatchState(animal.hatched);
    return entry;
}

void BuildList(Scene& scene, Transform* canvas, Transform* menus, AnimalManager& manager, engine::Button* startButton) {
    const auto& species = AnimalObjects::Collection();
    auto speciesOf = [&](const AnimalData& a) -> const AnimalObjects::Species* {
        // The loop variable has to stay a reference: the address returned points into the
        // collection itself, and that of a copy would dangle.
        for (const auto& s : species)
            if (s.id == a.animalID) return &s;
        return nullptr;
    };

    engine::Image* dim = UiKit::Dimmer(scene, canvas, "AnimalMenuBackground", palette::Dimmed(0.55f));
    auto* group = dim->gameObject()->AddComponent<engine::CanvasGroup>();
    // The list lies inside the background's group: its entries answer only once the open has ended.
    engine::Image* panelImage = UiKit::Rounded(scene, dim->transform(), "AnimalListPanel", Vector2(0.5f), Vector2(0, 0),
                                               Vector2(1000, 1720), kPaper, 56.0f);
    Transform* panel = panelImage->transform();
    StyledUi::Label(scene, panel, "CollectionTitle", "Collection", 96, Vector2(0, 760), Vector2(900, 130), kInk,
                    "Collection", true);
    StyledUi::Label(scene, panel, "BestScoreLabel", "Best score", 48, Vector2(-120, 655), Vector2(440, 70), kInk,
                    "BestScore");
    Dot(scene, panel, "BestYolk", Vector2(150, 655), 50, kYolk);
    engine::Text* best =
        StyledUi::Label(scene, panel, "BestScoreText", "0", 58, Vector2(285, 655), Vector2(200, 80), kInk);
    best->SetAlignment(engine::HorizontalAlignment::Left, engine::VerticalAlignment::Middle);
    auto* listUi = panel->gameObject()->AddComponent<AnimalMenuUIManager>();
    listUi->highScoreText = best;

    // Entries in rising thresholds, two to a row; the collection orders their siblings the same way.
    std::vector<std::size_t> order(manager.animals.size());
    // Indices are sorted instead of the animals, so the manager's own order is untouched.
    // Thresholds 30, 10, 20 give the order 1, 2, 0, and the stable sort keeps animals with equal
    // thresholds in the manager's order.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return manager.animals[a].hatchThreshold < manager.animals[b].hatchThreshold;
    });
    engine::RectTransform* entries = UiKit::Element(scene, panel, "Entries", Vector2(0.5f), Vector2(0, -40),
                                                    Vector2(960, 1260));
    GameObject* studio = scene.CreateGameObject("PortraitStudio");
    // The studio ends up at z = -5500, 500 behind the close-up stages. Their cameras look towards
    // +z with a far plane of 60, so the portrait models cannot show up in the close-up.
    studio->transform()->SetPosition(Vector3(0.0f, 0.0f, CollectionUiObjects::kCloseUpStageZ - 500.0f));
    studio->AddComponent<DrawOnceStage>();
    for (std::size_t pos = 0; pos < order.size(); ++pos) {
        // This has to be a reference, since the entry and button set below must land in the
        // manager's own record.
        AnimalData& animal = manager.animals[order[pos]];
        // Even positions go left and odd ones right. Position 5 is in row 5 / 2 = 2, at (240, 5).
        // Entries of 460 by 225 leave gaps of 20 between columns and 25 between rows. Five rows
        // fit the area's height of 1260; the centre of a sixth, at -745, would already lie below
        // it.
        const Vector2 at(pos % 2 == 0 ? -240.0f : 240.0f, 505.0f - 250.0f * static_cast<float>(pos / 2));
        AnimalMenuUI* entry = BuildEntry(scene, entries->transform(), studio->transform(), static_cast<int>(pos), speciesOf(animal),
                                         animal, at);
        animal.animalMenuUIComponent = entry;
        animal.animalMenuButton = entry->gameObject()->GetComponent<engine::Button>();
    }
    engine::Button* close = StyledUi::MakeButton(scene, panel, "AnimalListCloseButton", "Close", Vector2(0, -760),
                                                 Vector2(420, 130), kOrange, "Close");

    // The manager sits on the menus layer, not on the popup, so it stays active while the
    // background is switched off.
    auto* list = menus->gameObject()->AddComponent<AnimalMenuManager>();
    list->menuPanel = panelImage->gameObject();
    list->fadeInTarget = group;
    list->closeButton = close;
    // The list starts closed; switching off the background also takes the panel and its entries
    // with it.
    dim->gameObject()->SetActive(false);

    // The main menu's way in goes and comes with the start button.
    Transform* host = startButton ? startButton->transform() : canvas;
    // The offset depends on the host: 245 above the start button when there is one, otherwise 700
    // below the middle of the canvas.
    engine::Button* open =
        StyledUi::MakeButton(scene, host, "CollectionButton", "Collection", Vector2(0, startButton ? 245.0f : -700.0f),
                             Vector2(460, 130), Color(0.25f, 0.62f, 0.72f, 1.0f), "Collection");
    engine::Ref<AnimalMenuManager> target = list;
    // The Ref is tested at each tap, so an empty one makes the tap do nothing.
    open->onClick.AddPersistentListener([target] { if (target) target->OpenMenu(); }, "AnimalMenuManager.OpenMenu");
}

// A text laid along the top of a circle around its own origin.
engine::Text* CircleText(Scene& scene, Transform* parent, const std::string& name, Vector2 centre, float radius,
                         float fontSize, const Color& color) {
    // The text starts empty; BuildCloseUp hands it to the close-up's manager, which holds it in a
    // list.
    engine::Text* text =
        StyledUi::Label(scene, parent, name, "", fontSize, centre, Vector2(1000, fontSize * 1.6f), color);
    // The letters follow a single arc, so a long name must not break into a second line.
    text->SetWordWrapping(false);
    auto* curve = text->gameObject()->AddComponent<CircularText>();
    curve->m_radius = radius;
    return text;
}

// Every animal's turntable: the hatched model on a stand, filmed by its own camera into the
// close-up's picture. Only the shown animal's stage is active.
GameObject* BuildStage(Scene& scene, const AnimalObjects::Species& species, const std::shared_ptr<engine::RenderTexture>& picture) {
    GameObject* stage = scene.CreateGameObject("CloseUp_" + species.id);
    // The stages all stand at this same spot and their cameras share one picture. Two active at
    // once would show both models together and draw over each other's image.
    stage->transform()->SetPosition(Vector3(0.0f, 0.0f, CollectionUiObjects::kCloseUpStageZ));
    GameObject* model = AnimalObjects::HatchedTemplate(species).builder()(scene, stage->transform());
    model->transform()->SetLocalEulerAngles(Vector3(0.0f, -60.0f, 0.0f));
    // The controller sits on the model and the camera hangs from the stage, so turning the model
    // leaves the view still.
    model->AddComponent<AnimalRotationController>();

    const engine::Bounds& bounds = species.mesh->bounds();
    const Vector3 size = bounds.size();
    const float extent = std::max({size.x, size.y, size.z, 0.5f});
    GameObject* eye = scene.CreateGameObject("CloseUpCamera", stage->transform());
    // This is the portrait's framing from slightly further away: with an extent of 1 about 1.5 of
    // height is visible, which gives a turning model more room.
    eye->transform()->SetLocalPosition(bounds.center + Vector3(0.0f, 0.35f * extent, -2.6f * extent));
    eye->transform()->LookAt(stage->transform()->position() + bounds.center);
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 32.0f;
    camera->farClipPlane = 60.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // The close-up fills its background with the stage colour, where the portraits use a clear
    // one.
    camera->backgroundColor = kStage;
    camera->targetTexture = picture;
    camera->SetAspect(1.0f);
    // The stage is switched off once it is complete, so its camera does not film until the animal
    // is shown.
    stage->SetActive(false);
    return stage;
}

void BuildCloseUp(Scene& scene, Transform* canvas, Transform* menus, AnimalManager& manager) {
    engine::Image* dim = UiKit::Dimmer(scene, canvas, "ZoomedInAnimalPanel", palette::Dimmed(0.6f));
    Transform* panel = dim->transform();
    UiKit::Rounded(scene, panel, "CloseUpCard", Vector2(0.5f), Vector2(0, 0), Vector2(1000, 1680), kPaper, 56.0f);

    // One picture serves all the animals, so the view below never has to change its texture: the
    // active stage decides what it shows.
    auto picture = std::make_shared<engine::RenderTexture>(512, 512, 24);
    picture->name = "CloseUpTexture";
    UiKit::Rounded(scene, panel, "ModelFrame", Vector2(0.5f), Vector2(0, 190), Vector2(680, 680),
                   Color(0.62f, 0.42f, 0.2f, 1.0f), 48.0f)
        ->raycastTarget = false;
    engine::RectTransform* view = UiKit::Element(scene, panel, "ModelView", Vector2(0.5f), Vector2(0, 190), Vector2(640));
    auto* raw = view->gameObject()->AddComponent<engine::RawImage>();
    raw->texture = picture;
    raw->raycastTarget = false;

    engine::Text* name =
        StyledUi::Label(scene, panel, "AnimalNameText", "", 96, Vector2(0, 730), Vector2(900, 130), kInk);
    // The arc shares its centre with the model's frame. The frame's top edge is 340 above that
    // centre, so a radius of 420 clears it by 80.
    engine::Text* circleName = CircleText(scene, panel, "CircleNameText", Vector2(0, 190), 420.0f, 72, kInk);

    Dot(scene, panel, "YolkBadge", Vector2(0, -420), 300, kYolk);
    engine::Text* threshold = StyledUi::Label(scene, panel, "YolkTresholdText", "", 110, Vector2(0, -420),
                                              Vector2(280, 140), Color(1, 1, 1, 1));
    // The badge has a radius of 150, so this text runs 35 outside its edge.
    engine::Text* circleYolk = CircleText(scene, panel, "CircleYolkAmountText", Vector2(0, -420), 185.0f, 50, kInk);
    StyledUi::Label(scene, panel, "YolkNeededText", "Yolk needed", 50, Vector2(0, -610), Vector2(900, 70), kInk,
                    "YolkNeeded");
    StyledUi::Label(scene, panel, "HatchHintText", "Collect this much yolk in one run to hatch it.", 36,
                    Vector2(0, -670), Vector2(900, 60), Color(0.45f, 0.35f, 0.25f, 1.0f), "HatchHint");
    engine::Button* close = StyledUi::MakeButton(scene, panel, "CloseUpCloseButton", "Close", Vector2(0, -770),
                                                 Vector2(420, 110), kOrange, "Close");

    // Like the list's manager, this one lives on the menus layer, outside the panel that is
    // switched off below.
    auto* closeUp = menus->gameObject()->AddComponent<ZoomedInAnimalMenuManager>();
    closeUp->zoomedInPanel = dim->gameObject();
    closeUp->nameText = name;
    closeUp->yolkTresholdText = threshold;
    closeUp->circleNameTexts.emplace_back(circleName);
    closeUp->circleYolkAmountTexts.emplace_back(circleYolk);
    engine::Ref<ZoomedInAnimalMenuManager> target = closeUp;
    close->onClick.AddPersistentListener([target] { if (target) target->CloseMenu(); }, "ZoomedInAnimalMenuManager.CloseMenu");
    dim->gameObject()->SetActive(false);

    for (AnimalData& animal : manager.animals)
        for (const auto& species : AnimalObjects::Collection())
            if (species.id == animal.animalID) animal.zoomedInAnimalObject = BuildStage(scene, species, picture);
}

// The folded newspaper beside the podium shows the fact picture; a tap opens the fact of the day.
void BuildNewspaper(Scene& scene, const RunScene::Refs& run, const LocalizationRefs& localization) {
    GameObject* menuRoot = run.menuRoot;
    // Without a menu root the newspaper becomes a root object of the scene.
    GameObject* paper = scene.CreateGameObject("Newspaper", menuRoot ? menuRoot->transform() : nullptr);
    // Position and angles are set in world space after parenting, so the paper lies at the same
    // place whatever the root's own transform is.
    paper->transform()->SetPosition(Vector3(1.2f, 0.04f, -6.3f));
    paper->transform()->SetEulerAngles(Vector3(0.0f, 25.0f, 0.0f));
    paper->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Box(Vector3(1.7f, 0.06f, 1.2f)));
    auto sheet = std::make_shared<engine::Material>(engine::Shader::Lit(), "NewspaperSheet");
    sheet->SetColor(Color(0.93f, 0.92f, 0.88f, 1.0f));
    paper->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(sheet);

    GameObject* page = scene.CreateGameObject("FactPage", paper->transform());
    // The box is 0.06 thick and its top lies at 0.03, so the page floats 0.005 above it; at equal
    // height the two surfaces would flicker.
    page->transform()->SetLocalPosition(Vector3(0.0f, 0.035f, 0.0f));
    // The page is 0.1 smaller than the sheet in both directions, which leaves a border of 0.05 all
    // round.
    page->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Primitives::Plane(1.6f, 1.1f, 1));
    // An unlit material shows the fact picture in its own colours, whatever the scene's light.
    auto picture = std::make_shared<engine::Material>(engine::Shader::Unlit(), "NewspaperFact");
    page->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(picture);
    // A target material that is already set is kept; in that case the page's own material does not
    // receive the generated picture.
    if (TextToTextureGenerator* generator = localization.factPicture; generator && !generator->targetMaterial)
        generator->targetMaterial = picture;

    // The collider is 0.3 high against the paper's 0.06, which makes the thin sheet easier to hit
    // from a low angle.
    paper->AddComponent<engine::BoxCollider>()->SetSize(Vector3(1.7f, 0.3f, 1.2f));
    auto* clickable = paper->AddComponent<ClickableMesh>();
    clickable->cam = run.menuCamera;
    paper->AddComponent<LogClickableMeshEvent>();
    engine::Ref<PopupAnimator> facts = localization.factPopup;
    // Without a fact popup the newspaper still appears, and a tap on it opens nothing.
    clickable->onClick.AddPersistentListener([facts] { if (facts) facts->OpenPopup(); }, "PopupAnimator.OpenPopup");
}

}  // namespace

void CollectionUiObjects::Build(Scene& scene, const RunScene::Refs& run, const LocalizationRefs& localization) {
    AnimalManager* manager = run.animals;
    Transform* canvas = run.canvas;
    // Without animals or a canvas nothing is built, the newspaper included.
    if (!manager || !canvas) return;
    engine::RectTransform* menus = engine::RectTransform::Create(scene, "CollectionMenus", canvas);
    // The layer covers the canvas but has no image of its own; it is there to carry the two menu
    // managers.
    menus->StretchToParent();

    BuildList(scene, canvas, menus->transform(), *manager, run.startButton);
    // The close-up comes after the list on the same canvas, so as the later sibling it lies over
    // the list it is opened from.
    BuildCloseUp(scene, canvas, menus->transform(), *manager);
    BuildNewspaper(scene, run, localization);
}

}  // namespace game

#include "game/run/SwipeTutorialManager.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/base/CustomLogger.h"
#include "game/run/TutorialObjectSelfDestruct.h"
#include "game/progression/SaveManager.h"
#include "game/ui/PauseMenuManager.h"
#include "game/base/TimeManager.h"

namespace game {

namespace {
constexpr const char* kCaller = "SwipeTutorialManager";
constexpr float kObjectDistance = 10.0f;
constexpr float kObjectScale = 21.0f;
constexpr float kGrowDuration = 0.4f;
constexpr float kHeadingSpread = 10.0f;  // degrees either side of the rig's heading
}  // namespace

void SwipeTutorialManager::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

std::span<const engine::Invokable> SwipeTutorialManager::Invokables() const {
    static const engine::Invokable list[] = {ENGINE_INVOKABLE(SwipeTutorialManager, TriggerSecondTutorial)};
    return list;
}

void SwipeTutorialManager::SetPanel(engine::CanvasGroup* panel, bool shown) {
    if (!panel) return;
    panel->alpha = shown ? 1.0f : 0.0f;
    panel->gameObject()->SetActive(shown);
}

void SwipeTutorialManager::ShowSwipeTutorial() {
    const bool seen = SaveManager::Instance && SaveManager::Instance->currentSaveData.settings.hasSeenSwipeTutorial;
    if (!seen) {
        ShowTutorial();
        return;
    }
    engine::Destroy(gameObject());
}

void SwipeTutorialManager::ShowTutorial() {
    if (TimeManager::Instance) TimeManager::Instance->PauseGame();
    else CustomLogger::Log(kCaller, "TimeManager not found; the hint does not pause.");
    if (!tutorialPanel) CustomLogger::Log(kCaller, "No tutorialPanel on " + name() + ".");
    SetPanel(tutorialPanel.get(), true);
    isTutorialActive = true;
    if (fingerTransform) fingerStartPos = fingerTransform->anchoredPosition();
}

void SwipeTutorialManager::Update() {
    if (!isTutorialActive) return;
    // Only a new touch counts: a finger already down when the hint opened does not dismiss it.
    if (engine::Input::touchscreenPresent() && engine::Input::primaryTouch().wasPressedThisFrame) DismissTutorial();
    // Unscaled: the game is frozen while the hint waits.
    const float u = engine::Time::unscaledTime();
    if (fingerTransform) {
        fingerTransform->SetAnchoredPosition(engine::Vector2(
            fingerStartPos.x + std::sin(u * wiggleSpeed) * wiggleDistance * 0.5f, fingerStartPos.y));
    }
    if (wigglePanel && secondTutorialPanel) {
        if (auto* rt = secondTutorialPanel->GetComponent<engine::RectTransform>()) {
            rt->SetAnchoredPosition(engine::Vector2(
                panelStartPos.x, panelStartPos.y + std::sin(u * panelWiggleSpeed) * panelWiggleDistance * 0.5f));
        }
    }
}

void SwipeTutorialManager::DismissTutorial() {
    isTutorialActive = false;
    SetPanel(tutorialPanel.get(), false);
    SetPanel(secondTutorialPanel.get(), false);
    wigglePanel = false;
    // Stored at the first tap: a game closed during the second hint never shows either again.
    if (SaveManager::Instance) {
        SaveManager::Instance->currentSaveData.settings.hasSeenSwipeTutorial = true;
        SaveManager::Instance->SaveGame();
    } else {
        CustomLogger::Log(kCaller, "SaveManager not found; the hint is not recorded as seen.");
    }
    // The pause panel or the settings popup opened over the hint keeps the game paused: their
    // own buttons resume it.
    const bool menuOpen = PauseMenuManager::Instance && PauseMenuManager::Instance->IsMenuOpen();
    if (menuOpen) CustomLogger::Log(kCaller, "The pause menu is open; the game stays paused.");
    else if (TimeManager::Instance) TimeManager::Instance->ResumeGame();
    else CustomLogger::Log(kCaller, "TimeManager not found; the game is not resumed.");
    if (isSecondTutorial) {
        if (engine::GameObject* obj = tutorialObj.get()) obj->AddComponent<TutorialObjectSelfDestruct>();
        engine::Destroy(gameObject());
    }
    // After the second hint the object is gone before this is due, so it only ever opens the second.
    Invoke("TriggerSecondTutorial", 0.5f);
}

void SwipeTutorialManager::TriggerSecondTutorial() {
    engine::GameObject* rig = playerTransform.get();
    if (!rig || !tutorialObjectPrefab) {
        CustomLogger::Log(kCaller, std::string("No ") + (!rig ? "playerTransform" : "tutorialObjectPrefab") + " on " +
                                       name() + "; the second hint is skipped.");
        return;
    }
    const float angle = engine::Random::Range(-kHeadingSpread, kHeadingSpread);
    engine::Vector3 d = engine::Quat::AngleAxis(angle, engine::kVectorUp) * rig->transform()->forward();
    const float length = glm::length(d);
    d = length < 1e-5f ? engine::Vector3(0.0f) : d / length;
    engine::GameObject* obj = scene()->Instantiate(tutorialObjectPrefab, rig->transform()->position() + d * kObjectDistance,
                                                   engine::Quat::Identity());
    if (!obj) return;
    obj->transform()->SetLocalScale(engine::Vector3(0.0f));
    tutorialObj = obj;
    StartCoroutine(GrowAndPause(obj, kGrowDuration));
}

engine::Routine SwipeTutorialManager::GrowAndPause(engine::GameObject* obj, float duration) {
    engine::Ref<engine::GameObject> target(obj);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::unscaledDeltaTime();
        if (!target) co_return;
        target->transform()->SetLocalScale(engine::Vector3(kObjectScale * engine::Mathf::Clamp01(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    if (!target) co_return;
    target->transform()->SetLocalScale(engine::Vector3(kObjectScale));

    // The second panel stands over the object on screen.
    engine::Camera* cam = engine::Camera::main();
    auto* canvasRect = canvas ? canvas->GetComponent<engine::RectTransform>() : nullptr;
    auto* panelRect = secondTutorialPanel ? secondTutorialPanel->GetComponent<engine::RectTransform>() : nullptr;
    if (cam && canvasRect && panelRect) {
        const engine::Vector3 screen = cam->WorldToScreenPoint(target->transform()->position());
        engine::Vector2 local(0.0f);
        if (engine::RectTransform::ScreenPointToLocalPointInRectangle(*canvasRect, engine::Vector2(screen), local)) {
            panelRect->SetAnchoredPosition(local);
            panelStartPos = local;
            wigglePanel = true;
        }
    } else {
        CustomLogger::Log(kCaller, std::string("No ") + (!cam ? "main camera" : !canvasRect ? "canvas" : "secondTutorialPanel") +
                                       " for the second hint on " + name() + ".");
    }

    if (TimeManager::Instance) TimeManager::Instance->PauseGame();
    else CustomLogger::Log(kCaller, "TimeManager not found; the hint does not pause.");
    SetPanel(secondTutorialPanel.get(), true);
    isTutorialActive = true;
    isSecondTutorial = true;
}

}  // namespace game

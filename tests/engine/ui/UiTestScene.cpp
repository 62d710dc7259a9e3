/*
 * Builds a small engine with one canvas and drives it frame by frame for the interface tests. The
 * pointer calls change a stored pointer state and then run Frame, which hands that state to the
 * interface before stepping the engine by a sixtieth of a second. The state stays between calls,
 * so a plain Frame after Press keeps the finger down.
 */
#include "UiTestScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

UiTestScene::UiTestScene(int screenWidth, int screenHeight) : ui(engine.AddSystem<UiSystem>()) {
    Screen::SetSize(screenWidth, screenHeight);
    engine.LoadScene([this](Scene& s) {
        GameObject* root = s.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
    });
    Frame();
}

UiTestScene::~UiTestScene() = default;

// Both anchors sit at the parent's lower-left corner, so with a parent given, x and y count from
// that corner and not from the canvas's.
RectTransform* UiTestScene::Element(const std::string& name, float x, float y, float w, float h, Transform* parent) {
    RectTransform* rt = RectTransform::Create(scene(), name, parent ? parent : canvas->transform());
    rt->SetAnchors(Vector2(0.0f), Vector2(0.0f));
    rt->SetSizeDelta(Vector2(w, h));
    rt->SetAnchoredPosition(Vector2(x, y));
    return rt;
}

Button* UiTestScene::MakeButton(const std::string& name, float x, float y, float w, float h, Transform* parent) {
    RectTransform* rt = Element(name, x, y, w, h, parent);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
}

void UiTestScene::Frame() {
    ui.SetPointerState(pointer_);
    engine.Step(1.0 / 60.0);
}

void UiTestScene::Press(Vector2 screen) {
    pointer_.position = screen;
    pointer_.pressed = true;
    Frame();
}

void UiTestScene::Move(Vector2 screen) {
    pointer_.position = screen;
    Frame();
}

void UiTestScene::Release(Vector2 screen) {
    pointer_.position = screen;
    pointer_.pressed = false;
    Frame();
}

// Takes two frames, because the interface is handed just one pointer state per frame.
void UiTestScene::Tap(Vector2 screen) {
    Press(screen);
    Release(screen);
}

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Canvas;
class RectTransform;
class Button;
class Image;
}

// An engine with the interface system, a 1080 x 1920 screen (canvas units are pixels) and one
// screen-space canvas; touches are fed as the input layer would feed them, one frame each.
class UiTestScene {
public:
    explicit UiTestScene(int screenWidth = 1080, int screenHeight = 1920);
    ~UiTestScene();

    engine::Engine engine;
    engine::UiSystem& ui;
    engine::Canvas* canvas = nullptr;

    engine::Scene& scene() { return engine.scene(); }
    // An element centred at (x, y) canvas units from the canvas's lower-left corner.
    engine::RectTransform* Element(const std::string& name, float x, float y, float w, float h,
                                   engine::Transform* parent = nullptr);
    engine::Button* MakeButton(const std::string& name, float x, float y, float w, float h,
                               engine::Transform* parent = nullptr);

    void Frame();
    void Press(engine::Vector2 screen);
    void Move(engine::Vector2 screen);
    void Release(engine::Vector2 screen);
    void Tap(engine::Vector2 screen);

private:
    engine::PointerState pointer_;
};

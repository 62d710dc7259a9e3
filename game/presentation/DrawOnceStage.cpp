/*
 * Holds its children switched off for a set number of frames, then switches them on, renders the
 * cameras it finds once and switches itself off.
 */
#include "game/presentation/DrawOnceStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
void SetChildrenActive(engine::Transform& stage, bool active) {
    for (engine::Transform* child : stage.children()) child->gameObject()->SetActive(active);
}
}  // namespace

void DrawOnceStage::Start() {
    if (drawAfterFrames <= 0) {
        Draw();
        return;
    }
    // Held as they were built: nothing of theirs starts or updates before they are drawn.
    startFrame_ = engine::Time::frameCount();
    SetChildrenActive(*transform(), false);
}

void DrawOnceStage::Update() {
    // A start on frame 10 with a wait of 1 draws on frame 11.
    if (engine::Time::frameCount() - startFrame_ < drawAfterFrames) return;
    SetChildrenActive(*transform(), true);
    Draw();
}

void DrawOnceStage::Draw() {
    for (engine::Camera* camera : GetComponentsInChildren<engine::Camera>(false)) camera->Render();
    // No flag records the draw, so a stage left active would draw again at its next update.
    gameObject()->SetActive(false);
}

}  // namespace game

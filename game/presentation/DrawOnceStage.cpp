#include "game/presentation/DrawOnceStage.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game {

void DrawOnceStage::Start() {
    for (engine::Camera* camera : GetComponentsInChildren<engine::Camera>(false)) camera->Render();
    gameObject()->SetActive(false);
}

}  // namespace game

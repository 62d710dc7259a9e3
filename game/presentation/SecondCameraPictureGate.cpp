#include "game/presentation/SecondCameraPictureGate.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/RawImage.h"
#include "game/presentation/CameraSwitcher.h"

namespace game {

void SecondCameraPictureGate::LateUpdate() {
    engine::Camera* camera = secondCamera.get();
    engine::RawImage* image = display.get();
    if (!camera || !image) return;
    const bool shown = image->isActiveAndEnabled() &&
                       (!image->material || !image->material->HasProperty("_Progress") ||
                        image->material->GetFloat("_Progress") > 0.0f);
    if (CameraSwitcher* s = switcher.get()) {
        if (s->IsMenuCameraActive() == shown) return;
        if (shown)
            s->EnableMenuCameraAndLight();
        else
            s->DisableMenuCameraAndLight();
        return;
    }
    if (camera->enabled() != shown) camera->SetEnabled(shown);
}

}  // namespace game

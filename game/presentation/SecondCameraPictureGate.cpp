/*
 * Decides late in each frame whether the picture shows and brings the camera, or the switcher's
 * menu camera and light, into line with that. The release timer runs first on every such frame,
 * because the switching code returns early when nothing has changed.
 */
#include "game/presentation/SecondCameraPictureGate.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/presentation/CameraSwitcher.h"

namespace game {

void SecondCameraPictureGate::LateUpdate() {
    engine::Camera* camera = secondCamera.get();
    engine::RawImage* image = display.get();
    if (!camera || !image) return;
    // An active image with no material, or with one that lacks "_Progress", counts as shown.
    const bool shown = image->isActiveAndEnabled() &&
                       (!image->material || !image->material->HasProperty("_Progress") ||
                        image->material->GetFloat("_Progress") > 0.0f);
    ReleaseTargetWhileHidden(*camera, shown);
    if (CameraSwitcher* s = switcher.get()) {
        // Calls the switcher only on a change, not every frame.
        if (s->IsMenuCameraActive() == shown) return;
        if (shown)
            s->EnableMenuCameraAndLight();
        else
            s->DisableMenuCameraAndLight();
        return;
    }
    if (camera->enabled() != shown) camera->SetEnabled(shown);
}

void SecondCameraPictureGate::ReleaseTargetWhileHidden(engine::Camera& camera, bool shown) {
    if (shown) {
        hiddenFor_ = 0.0f;
        return;
    }
    // Unscaled time, so the count goes on during a pause; any shown frame sets it back to 0.
    hiddenFor_ += engine::Time::unscaledDeltaTime();
    engine::RenderTexture* target = camera.targetTexture.get();
    // Only a camera that clears its whole target leaves nothing of the old pixels to keep.
    const engine::Rect& r = camera.rect;
    const bool clearsAll = (camera.clearFlags == engine::CameraClearFlags::SolidColor ||
                            camera.clearFlags == engine::CameraClearFlags::Skybox) &&
                           r.x <= 0.0f && r.y <= 0.0f && r.x + r.width >= 1.0f && r.y + r.height >= 1.0f;
    // IsCreated keeps the release from repeating on each further hidden frame.
    if (target && target->IsCreated() && clearsAll && hiddenFor_ >= kReleaseAfterSeconds) target->Release();
}

}  // namespace game

/*
 * Creates one texture at the screen size found in Start and hands it to both the camera and the
 * image, so what the first draws the second shows. The size is not followed afterwards. With a
 * missing reference or an empty screen it logs and leaves everything untouched.
 */
#include "game/presentation/SecondCameraSetup.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/ui/RawImage.h"
#include "game/base/CustomLogger.h"

namespace game {

void SecondCameraSetup::Start() {
    if (!secondCamera || !rawImageDisplay) {
        CustomLogger::Log("SecondCameraSetup", "SecondCameraSetup: Missing references.");
        return;
    }
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (w <= 0 || h <= 0) {
        CustomLogger::Log("SecondCameraSetup", "Screen size is zero; no render texture made.");
        return;
    }
    renderTexture = std::make_shared<engine::RenderTexture>(w, h, 24);
    renderTexture->name = "DynamicRenderTexture";
    secondCamera->targetTexture = renderTexture;
    rawImageDisplay->texture = renderTexture;
    // A display drawn with its own material (the menu picture's reveal) samples the material's
    // main texture, not the image's.
    if (rawImageDisplay->material) rawImageDisplay->material->SetMainTexture(renderTexture);
    secondCamera->SetAspect(static_cast<float>(w) / static_cast<float>(h));
}

// Start may have returned before making a texture, hence the null test. The storage is released
// explicitly because dropping this pointer alone would not free it while another owner holds the
// texture.
void SecondCameraSetup::OnDestroy() {
    if (!renderTexture) return;
    renderTexture->Release();
    renderTexture.reset();
}

}  // namespace game

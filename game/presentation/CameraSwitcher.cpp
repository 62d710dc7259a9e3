/*
 * Switches the objects that carry two cameras and their lights. The ShowOnly calls change all four
 * as a set, while the Enable and Disable calls change one pair and skip what is unassigned. No
 * record of the current view is kept here; the queries read the objects' own flags.
 */
#include "game/presentation/CameraSwitcher.h"

#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/base/CustomLogger.h"

namespace game {

namespace {
template <class T>
void SetObjectActive(const engine::Ref<T>& c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void CameraSwitcher::Awake() { engine::ClaimSingletonIfEmpty(Instance, this); }

void CameraSwitcher::ShowOnlyMainCamera() {
    // All four are checked before the first switch, so a missing reference leaves the view as it
    // was rather than half changed.
    if (!mainCamera || !menuCamera || !gameLight || !menuLight) {
        CustomLogger::Log("CameraSwitcher", "Cameras or lights not assigned.");
        return;
    }
    SetObjectActive(mainCamera, true);
    SetObjectActive(menuCamera, false);
    SetObjectActive(gameLight, true);
    SetObjectActive(menuLight, false);
}

void CameraSwitcher::ShowOnlyMenuCamera() {
    if (!mainCamera || !menuCamera || !gameLight || !menuLight) {
        CustomLogger::Log("CameraSwitcher", "Cameras or lights not assigned.");
        return;
    }
    SetObjectActive(mainCamera, false);
    SetObjectActive(menuCamera, true);
    SetObjectActive(gameLight, false);
    SetObjectActive(menuLight, true);
}

// The menu pair is not touched, so both cameras can be active until the caller disables the other
// one.
void CameraSwitcher::EnableMainCameraAndLight() {
    SetObjectActive(mainCamera, true);
    SetObjectActive(gameLight, true);
}

void CameraSwitcher::DisableMainCameraAndLight() {
    SetObjectActive(mainCamera, false);
    SetObjectActive(gameLight, false);
}

void CameraSwitcher::EnableMenuCameraAndLight() {
    SetObjectActive(menuCamera, true);
    SetObjectActive(menuLight, true);
}

void CameraSwitcher::DisableMenuCameraAndLight() {
    SetObjectActive(menuCamera, false);
    SetObjectActive(menuLight, false);
}

// This reads the object's own flag, so it stays true under a parent that is switched off.
bool CameraSwitcher::IsMainCameraActive() const { return mainCamera && mainCamera->gameObject()->activeSelf(); }

bool CameraSwitcher::IsMenuCameraActive() const { return menuCamera && menuCamera->gameObject()->activeSelf(); }

}  // namespace game

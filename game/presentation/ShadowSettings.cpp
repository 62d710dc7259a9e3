/*
 * Start applies the stored flag to the light. SetShadows changes only the light, while
 * ToggleShadows flips the flag and then applies it.
 */
#include "game/presentation/ShadowSettings.h"

#include "engine/render/Light.h"

namespace game {

void ShadowSettings::Start() { SetShadows(enableShadows); }

void ShadowSettings::SetShadows(bool enabled) {
    if (light1) light1->shadows = enabled ? engine::LightShadows::Hard : engine::LightShadows::None;
}

void ShadowSettings::ToggleShadows() {
    enableShadows = !enableShadows;
    SetShadows(enableShadows);
}

}  // namespace game

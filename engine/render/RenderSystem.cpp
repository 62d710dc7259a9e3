/*
 * Passes the current screen size to the scene renderer on each OnRender.
 */
#include "engine/render/RenderSystem.h"

#include "engine/render/Screen.h"

namespace engine {

void RenderSystem::OnRender() { renderer_.RenderFrame(Screen::width(), Screen::height()); }

}  // namespace engine

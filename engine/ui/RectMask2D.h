#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the pointer hits of everything below it to its rectangle (on
// screen-space canvases; world-space canvases are not clipped).
class RectMask2D : public Component {};

} // namespace engine

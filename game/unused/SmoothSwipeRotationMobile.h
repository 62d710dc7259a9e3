#pragma once
#include "engine/core/Component.h"

namespace game {

// A marker the scene may carry; it has no fields and does nothing.
class SmoothSwipeRotationMobile : public engine::Component {};

}  // namespace game

#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks an interface area that steering must not read: IsPointerOverUI is true while the pointer
// is over such an area.
class UICameraBlocker : public engine::Component {
public:
    static inline bool IsPointerOverUI = false;
};

}  // namespace game

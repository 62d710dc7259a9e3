#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/presentation/UISoundType.h"

namespace game {

// Which clip one interface sound plays.
struct UISoundEntry {
    UISoundType soundType = UISoundType::ButtonClick;
    std::shared_ptr<engine::AudioClip> clip;
};

}  // namespace game

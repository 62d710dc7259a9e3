#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class MetronomeManager;

// One handler on the metronome's beat, as the beat listeners hold it from enable to disable.
class BeatSubscription {
public:
    // Subscribes to the metronome there is now; without one nothing is subscribed.
    void Subscribe(std::function<void()> handler);
    // Takes the handler off again, unless the metronome is gone by now.
    void Unsubscribe();

private:
    engine::Ref<MetronomeManager> metronome_;
    engine::EventToken token_ = 0;
};

}  // namespace game

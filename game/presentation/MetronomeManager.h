#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The beat clock. Its tempo follows the difficulty; the beat itself comes with the music work.
class MetronomeManager : public engine::Component {
public:
    static inline engine::Ref<MetronomeManager> Instance;

    float baseBPM = 120.0f;
    float bpm = 120.0f;
    engine::Event<> OnBeat;

    void Awake() override;
    void ResetBPM() { bpm = baseBPM; }
};

}  // namespace game

#pragma once
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Component.h"
#include "game/presentation/UISoundEntry.h"

namespace engine {
class AudioSource;
}

namespace game {

// Short interface sounds (clicks, back, popups) played as one-shots through its own source on the
// interface mixer group.
class UIAudioManager : public engine::Component {
public:
    static inline engine::Ref<UIAudioManager> Instance;

    std::shared_ptr<engine::AudioMixerGroup> uiMixerGroup;
    std::vector<UISoundEntry> soundEntries;
    std::map<UISoundType, std::shared_ptr<engine::AudioClip>> soundDict;
    engine::Ref<engine::AudioSource> audioSource;

    void Awake() override;
    void Play(UISoundType soundType);
};

}  // namespace game

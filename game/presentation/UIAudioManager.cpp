/*
 * The instance that claims the singleton creates its own source and turns the entry list into a
 * map that Play looks up by type.
 */
#include "game/presentation/UIAudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Singleton.h"

namespace game {

void UIAudioManager::Awake() {
    // An instance that fails the claim gets no source and no map entries from here.
    if (!engine::ClaimSingleton(Instance, this)) return;
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = 0.3f;
    source->outputAudioMixerGroup = uiMixerGroup;
    audioSource = source;
    // A later entry for the same type replaces an earlier one.
    for (const UISoundEntry& entry : soundEntries) soundDict[entry.soundType] = entry.clip;
}

void UIAudioManager::Play(UISoundType soundType) {
    auto it = soundDict.find(soundType);
    // A type without an entry or clip is silent.
    if (it == soundDict.end() || !it->second || !audioSource) return;
    audioSource->PlayOneShot(it->second);
}

}  // namespace game

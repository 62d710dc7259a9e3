/*
 * Manages mixer groups and lets their volumes be set by parameter name. Each group points up to
 * its parent, while the mixer keeps a flat list for name lookups and membership checks.
 * ExposeVolume ties a parameter to a group, after which SetFloat and GetFloat go straight to that
 * group.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

namespace engine {

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)), master_(std::make_shared<AudioMixerGroup>("Master", nullptr)) {
    // Listed like the others, so it can be found by name, exposed or used as a parent.
    groups_.push_back(master_);
}

std::shared_ptr<AudioMixer> AudioMixer::CreateDefault() {
    auto mixer = std::make_shared<AudioMixer>("GameMixer");
    mixer->ExposeVolume("Volume_Music", mixer->AddGroup("Music"));
    mixer->ExposeVolume("Volume_Sound", mixer->AddGroup("SFX"));
    mixer->ExposeVolume("Volume_UI", mixer->AddGroup("UI"));
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& groupName,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // The parent argument is ignored in this case; the group stays where it is.
    if (auto existing = FindGroup(groupName)) return existing;
    // A parent from another mixer is replaced by Master.
    if (!parent || std::find(groups_.begin(), groups_.end(), parent) == groups_.end()) parent = master_;
    auto group = std::make_shared<AudioMixerGroup>(groupName, std::move(parent));
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& groupName) const {
    for (const auto& group : groups_)
        if (group->name() == groupName) return group;
    return nullptr;
}

bool AudioMixer::ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (!group || std::find(groups_.begin(), groups_.end(), group) == groups_.end()) return false;
    // Exposing the same parameter again moves it to the new group.
    exposed_[parameter] = group;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    it->second->SetVolumeDecibels(value);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // This is the stored, clamped value: after SetFloat with 30, it reads 20.
    value = it->second->VolumeDecibels();
    return true;
}

} // namespace engine

#pragma once

#include "engine/audio/AudioMixerGroup.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The mixer asset: a tree of groups under "Master" and volume parameters exposed by name,
// in decibels. Configured and set from the main thread; the audio thread only reads the groups.
class AudioMixer {
public:
    explicit AudioMixer(std::string name = "AudioMixer");

    // The game's mixer: Master with Music, SFX and UI below it, exposing "Volume_Music",
    // "Volume_Sound" and "Volume_UI" on those three.
    static std::shared_ptr<AudioMixer> CreateDefault();

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& master() const { return master_; }

    // A new group below parent (Master when null). Group names are unique; an existing name
    // returns the existing group.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& groupName,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& groupName) const;

    // Binds parameter to the volume of group. False when the group is not one of this mixer's.
    bool ExposeVolume(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);

    // False for a name that is not exposed (nothing changes then).
    bool SetFloat(const std::string& parameter, float value);
    bool GetFloat(const std::string& parameter, float& value) const;

private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> master_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed_;
};

} // namespace engine

#include "game/scene/AudioObjects.h"

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "game/base/CustomLogger.h"
#include "game/run/GameSessionManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/MetronomeManager.h"
#include "game/presentation/MusicTransitionManager.h"
#include "game/presentation/UIAudioManager.h"
#include "game/ui/UIButtonSound.h"

namespace game {

namespace {

constexpr const char* kCaller = "AudioObjects";

template <class T>
T* FindOn(engine::Scene& scene, const char* objectName) {
    engine::GameObject* go = scene.FindIncludingInactive(objectName);
    T* component = go ? go->GetComponent<T>() : nullptr;
    if (!component) CustomLogger::Log(kCaller, std::string(objectName) + " not found; its sounds are not wired.");
    return component;
}

// The run's buttons and the interface sound each one makes.
struct ButtonSound {
    const char* button;
    UISoundType sound;
};
constexpr ButtonSound kButtonSounds[] = {
    {"StartButton", UISoundType::ButtonClick},
    {"SettingsButton_MainMenu", UISoundType::ButtonClick},
    {"PauseButton", UISoundType::ButtonClick},
    {"ResumeButton", UISoundType::Back},
    {"ButtonOpenHighScorePanel", UISoundType::ButtonExtra},
    {"ButtonOnPlayAgainClicked", UISoundType::ButtonClick},
    {"GamePlayAgainButton", UISoundType::ButtonClick},
};

}  // namespace

std::shared_ptr<engine::AudioClip> AudioObjects::Clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string error;
    auto clip = engine::AudioClip::Load(engine::Resources::AssetPath("audio/" + name + ".wav"), &error);
    if (!clip) CustomLogger::Log(kCaller, "Sound " + name + " not loaded: " + error);
    cache.emplace(name, clip);
    return clip;
}

std::shared_ptr<engine::AudioMixerGroup> AudioObjects::Group(const std::string& name) {
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    return audio && audio->MixerAsset() ? audio->MixerAsset()->FindGroup(name) : nullptr;
}

engine::AudioSource* AudioObjects::AddSource(engine::GameObject& object, const std::string& clip,
                                             const std::string& group, float volume, bool loop) {
    auto* source = object.AddComponent<engine::AudioSource>();
    source->clip = Clip(clip);
    source->outputAudioMixerGroup = Group(group);
    source->playOnAwake = false;
    source->volume = volume;
    source->loop = loop;
    return source;
}

void AudioObjects::Build(engine::Scene& scene) {
    if (auto* audio = FindOn<AudioManager>(scene, "AudioManager"); audio && engine::AudioSystem::Current())
        audio->audioMixer = engine::AudioSystem::Current()->MixerAsset();

    // Music: one source per track on the music group; the run's tracks follow the tempo.
    if (auto* music = FindOn<MusicTransitionManager>(scene, "MusicTransitionManager")) {
        auto track = [&](const char* name, const char* clip, bool loop) {
            engine::GameObject* go = scene.CreateGameObject(name, music->transform());
            return AddSource(*go, clip, "Music", 0.8f, loop);
        };
        music->menuSource = track("MenuMusic", "music_menu", true);
        music->gameplaySource = track("GameplayMusic", "music_gameplay", true);
        music->gameoverSource = track("GameOverMusic", "music_gameover", false);
        if (auto* metronome = FindOn<MetronomeManager>(scene, "MetronomeManager"))
            metronome->musicSources = {music->menuSource, music->gameplaySource};
    }

    // Interface sounds, on the interface group.
    engine::GameObject* managers = scene.FindIncludingInactive("Managers");
    engine::GameObject* uiAudio = scene.CreateGameObject("UIAudioManager", managers ? managers->transform() : nullptr);
    auto* ui = uiAudio->AddComponent<UIAudioManager>();
    ui->uiMixerGroup = Group("UI");
    ui->soundEntries = {
        {UISoundType::ButtonClick, Clip("ui_click")}, {UISoundType::Back, Clip("ui_back")},
        {UISoundType::PopupOpen, Clip("ui_popup_open")}, {UISoundType::PopupClose, Clip("ui_popup_close")},
        {UISoundType::ButtonExtra, Clip("ui_extra")},
    };

    // The run's own buttons click like every other button of the interface.
    for (const ButtonSound& b : kButtonSounds) {
        engine::GameObject* go = scene.FindIncludingInactive(b.button);
        if (!go || !go->GetComponent<engine::Button>() || go->GetComponent<UIButtonSound>()) continue;
        go->AddComponent<UIButtonSound>()->soundType = b.sound;
    }

    // The end screen's fanfares play while the sound effects are muted for the end panels, so
    // they go out on the interface group.
    if (auto* session = FindOn<GameSessionManager>(scene, "GameSessionManager")) {
        engine::GameObject* hatch = scene.CreateGameObject("NewHatchSound", session->transform());
        session->audioSourceNewHatch = AddSource(*hatch, "hatch", "UI");
        engine::GameObject* best = scene.CreateGameObject("NewHighScoreSound", session->transform());
        session->audioSourceNewHighScore = AddSource(*best, "new_best", "UI");
    }
}

}  // namespace game

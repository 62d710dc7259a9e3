/*
 * Creates the run's audio sources and hands them, with their clips and mixer groups, to the
 * managers that play them. Build takes those managers from the run's references; a missing one
 * costs its own sounds and the rest is still wired. Decoded clips sit in a cache shared by the
 * whole process, while mixer groups are looked up in the current audio system at each call. That
 * system and its mixer therefore have to exist before Build, or the new sources get no group.
 */
#include "game/scene/AudioObjects.h"

#include <map>
#include <string>
#include <utility>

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

// A manager of the run that is missing leaves its sounds unwired, with a line that says so.
template <class T>
T* Wired(T* manager, const char* name) {
    if (!manager) CustomLogger::Log(kCaller, std::string(name) + " not found; its sounds are not wired.");
    // Null is passed through, so a caller can test the result in its if and skip the whole block.
    return manager;
}

}  // namespace

std::shared_ptr<engine::AudioClip> AudioObjects::Clip(const std::string& name) {
    // The cache holds shared ownership, so a clip stays in memory until the process ends and
    // sources with the same name share it.
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::string error;
    auto clip = engine::AudioClip::Load(engine::Resources::AssetPath("audio/" + name + ".wav"), &error);
    if (!clip) CustomLogger::Log(kCaller, "Sound " + name + " not loaded: " + error);
    // A failed load is stored too, as null: later requests for that name return at the lookup
    // above, with no second read and no second log line.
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
    // The clip may be null after a failed load; the source is still created, so the managers get a
    // usable pointer either way.
    source->clip = Clip(clip);
    source->outputAudioMixerGroup = Group(group);
    source->playOnAwake = false;
    source->volume = volume;
    source->loop = loop;
    return source;
}

void AudioObjects::Build(engine::Scene& scene, engine::Transform* managers, const RunScene::Refs& run) {
    // Wired runs first, so a missing manager is logged even when there is no audio system.
    if (auto* audio = Wired(run.audio, "AudioManager"); audio && engine::AudioSystem::Current())
        audio->audioMixer = engine::AudioSystem::Current()->MixerAsset();

    // Music: one source per track on the music group; the run's tracks follow the tempo.
    if (auto* music = Wired(run.music, "MusicTransitionManager")) {
        // Each track becomes a child object of the music manager and so shares its lifetime.
        auto track = [&](const char* name, const char* clip, bool loop) {
            engine::GameObject* go = scene.CreateGameObject(name, music->transform());
            return AddSource(*go, clip, "Music", 0.8f, loop);
        };
        music->menuSource = track("MenuMusic", "music_menu", true);
        music->gameplaySource = track("GameplayMusic", "music_gameplay", true);
        // The game-over track plays once, and it stays out of the metronome's list below, which
        // takes just the two looping tracks.
        music->gameoverSource = track("GameOverMusic", "music_gameover", false);
        if (auto* metronome = Wired(run.metronome, "MetronomeManager"))
            metronome->musicSources = {music->menuSource, music->gameplaySource};
    }

    // Interface sounds, on the interface group.
    engine::GameObject* uiAudio = scene.CreateGameObject("UIAudioManager", managers);
    auto* ui = uiAudio->AddComponent<UIAudioManager>();
    ui->uiMixerGroup = Group("UI");
    // An entry whose clip failed to load stays in the table with a null clip.
    ui->soundEntries = {
        {UISoundType::ButtonClick, Clip("ui_click")}, {UISoundType::Back, Clip("ui_back")},
        {UISoundType::PopupOpen, Clip("ui_popup_open")}, {UISoundType::PopupClose, Clip("ui_popup_close")},
        {UISoundType::ButtonExtra, Clip("ui_extra")},
    };

    // The run's own buttons click like every other button of the interface.
    const std::pair<engine::Button*, UISoundType> buttonSounds[] = {
        {run.startButton, UISoundType::ButtonClick},     {run.settingsButton, UISoundType::ButtonClick},
        {run.pauseButton, UISoundType::ButtonClick},     {run.resumeButton, UISoundType::Back},
        {run.openBestButton, UISoundType::ButtonExtra},  {run.playAgainAfterPanelsButton, UISoundType::ButtonClick},
        {run.playAgainButton, UISoundType::ButtonClick},
    };
    for (const auto& [button, sound] : buttonSounds) {
        // Buttons the run lacks are skipped. A button that already has a sound component keeps its
        // own type, which also prevents a second component and a doubled click.
        if (!button || button->GetComponent<UIButtonSound>()) continue;
        button->gameObject()->AddComponent<UIButtonSound>()->soundType = sound;
    }

    // The end screen's fanfares play while the sound effects are muted for the end panels, so
    // they go out on the interface group.
    if (auto* session = Wired(run.session, "GameSessionManager")) {
        engine::GameObject* hatch = scene.CreateGameObject("NewHatchSound", session->transform());
        // The defaults of AddSource apply to both fanfares: full volume and no loop.
        session->audioSourceNewHatch = AddSource(*hatch, "hatch", "UI");
        engine::GameObject* best = scene.CreateGameObject("NewHighScoreSound", session->transform());
        session->audioSourceNewHighScore = AddSource(*best, "new_best", "UI");
    }
}

}  // namespace game

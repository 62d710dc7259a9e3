/*
 * Tests the audio side of the game: a metronome that raises beats on the audio clock, music that
 * changes state on those beats, mixer volumes taken from the settings, and interface sounds. Most
 * tests run a full RunTestScene and reach the managers through their Instance pointers, while two
 * build a bare engine with a null audio device to control what exists and in which order. The
 * speed multiplier sets the tempo, the tempo sets beat interval and music pitch, and the beat
 * releases a waiting switch to the gameplay music. BeatLog records the beats, so that the tests
 * can compare times on the same clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/run/GameDifficultyManager.h"
#include "game/run/GameSessionManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/BeatAnimationTrigger.h"
#include "game/presentation/MetronomeManager.h"
#include "game/presentation/MusicTransitionManager.h"
#include "game/presentation/SoundPlayer.h"
#include "game/presentation/UIAudioManager.h"
#include "game/progression/AnimalManager.h"
#include "game/progression/SaveManager.h"
#include "game/scene/AudioObjects.h"
#include "game/base/TimeManager.h"
#include "tests/game/run/RunTestScene.h"

using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The audio-clock time of every beat raised while it lives.
class BeatLog {
public:
    // The callback holds this, so a BeatLog has to stay at one address while it is subscribed. It
    // needs a living metronome, which must exist before the log is made.
    BeatLog() {
        beats_ = MetronomeManager::Instance->OnBeat.Subscribe([this] { times.push_back(engine::AudioSettings::dspTime()); });
    }
    // Declared before the subscription and therefore destroyed after it, so a beat can't be
    // written into a vector that is already gone.
    std::vector<double> times;

private:
    engine::Subscription beats_;
};

float Param(const char* name) {
    // Starts far away from the decibel levels the tests expect, so a value that was never written
    // can't pass for a real one.
    float value = 12345.0f;
    EXPECT_TRUE(AudioManager::Instance->audioMixer->GetFloat(name, value)) << name;
    return value;
}

MusicTransitionManager& Music() { return *MusicTransitionManager::Instance; }

// Lets a started run reach its score start (the egg's collider is on from there).
void StartRun(RunTestScene& s) {
    for (int i = 0; i < 400 && !s.session().GetIsRunning(); ++i) s.Frame();
    ASSERT_TRUE(s.session().GetIsRunning());
}

// ---- Beat clock ----

TEST(BeatClockTest, BeatsKeepTheTempoOfTheSpeedMultiplierOnTheAudioClock) {
    struct Case {
        float multiplier, bpm;
        double interval;
        float pitch;
    };
    // The multiplier is held between 1 and 2 and scales 120 beats a minute: 1.5 gives 180, an
    // interval of 60 / 180 = 1/3 s and a pitch of 180 / 120 = 1.5. The rows for 0.5 and 3 lie
    // outside that range and get the tempo of the nearest end.
    const Case cases[] = {
        {1.0f, 120, 0.5, 1.0f},  {0.5f, 120, 0.5, 1.0f},  {1.5f, 180, 1.0 / 3.0, 1.5f},
        {2.0f, 240, 0.25, 2.0f}, {3.0f, 240, 0.25, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        RunTestScene s;
        MetronomeManager& m = *MetronomeManager::Instance;
        GameDifficultyManager::Instance->planeSpeedMultiplier = c.multiplier;
        s.Frame();
        EXPECT_FLOAT_EQ(m.bpm, c.bpm);
        EXPECT_NEAR(m.beatInterval, c.interval, 1e-9);
        EXPECT_FLOAT_EQ(Music().menuSource->pitch, c.pitch) << "the music follows the tempo";
        EXPECT_FLOAT_EQ(Music().gameplaySource->pitch, c.pitch);

        BeatLog log;
        s.Run(4.0);
        ASSERT_GE(log.times.size(), 2u);
        // Each beat lands on the first frame at or after it is due: never early, never a frame late.
        for (std::size_t i = 1; i < log.times.size(); ++i)
            EXPECT_NEAR(log.times[i] - log.times[i - 1], c.interval, kFrame + 1e-9) << "beat " << i;
        // At 180 beats a minute 4 s hold 4 / (1/3) = 12 beats. One more or less is allowed,
        // because the log may start anywhere between two beats.
        EXPECT_NEAR(static_cast<double>(log.times.size()), 4.0 / c.interval, 1.0);
    }
}

TEST(BeatClockTest, FirstBeatAtStartAndEveryBeatAfterAStallArrivesOnePerFrame) {
    // The metronome's start callback raises the first beat at once, at audio time 0.
    RunTestScene s(true, RunTestStart::ReturningAtOpening);
    MetronomeManager& m = *MetronomeManager::Instance;
    EXPECT_NEAR(m.nextBeatTime, 0.5, 1e-9) << "the beat at 0 was raised in the first frame";

    s.Run(1.0);
    BeatLog log;
    // The due time before the stall is the reference: each beat raised must move it on by exactly
    // one interval.
    const double before = m.nextBeatTime;
    s.engine.Step(2.05);  // a stall: four beats fall due inside one frame
    s.Frame();            // the clock the routine reads has moved on by the stall
    EXPECT_EQ(log.times.size(), 1u) << "at most one beat a frame";
    s.Frame();
    s.Frame();
    s.Frame();
    // The frame after the stall raised one beat and these three raise one each. The due time moves
    // from its old value by 4 x 0.5 = 2 s; counting from the moment a beat is raised would lose
    // the time of the stall.
    EXPECT_EQ(log.times.size(), 4u) << "the schedule catches up one beat per frame";
    EXPECT_NEAR(m.nextBeatTime, before + 4 * 0.5, 1e-9) << "none skipped";
    s.Run(0.5);
    // Caught up, half a second holds about one more beat, so the total is about 5. A schedule
    // still firing once a frame would go far beyond 6.
    EXPECT_LE(log.times.size(), 6u) << "back on schedule";
}

TEST(BeatClockTest, BeatsAndMusicGoOnWhileTheGameIsPaused) {
    RunTestScene s;
    TimeManager::Instance->PauseGame();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    BeatLog log;
    const double scaledBefore = s.Now();
    s.engine.RunSeconds(3.0);
    EXPECT_EQ(s.Now(), scaledBefore) << "scaled time stands still";
    // Three seconds at the default interval of 0.5 s make 6 beats, which shows that the metronome
    // doesn't wait on scaled time.
    EXPECT_NEAR(static_cast<double>(log.times.size()), 6.0, 1.0) << "two beats a second on the audio clock";
    EXPECT_TRUE(Music().menuSource->isPlaying());
    // Ends the pause again, because the time scale is global and would otherwise stay at 0 when
    // the test is over.
    TimeManager::Instance->ResumeGame();
}

TEST(BeatClockTest, PlayAgainResetsTheTempoAtOnceAndTheMultiplierTakesOverNextFrame) {
    RunTestScene s;
    MetronomeManager& m = *MetronomeManager::Instance;
    GameDifficultyManager::Instance->planeSpeedMultiplier = 2.0f;
    s.Frame();
    ASSERT_FLOAT_EQ(m.bpm, 240.0f);
    // The reset doesn't touch the multiplier, which is still 2. Tempo, interval and pitch change
    // within the call, and the next frame works out 240 from the multiplier again.
    m.ResetBPM();
    EXPECT_FLOAT_EQ(m.bpm, 120.0f);
    EXPECT_DOUBLE_EQ(m.beatInterval, 0.5);
    EXPECT_FLOAT_EQ(Music().menuSource->pitch, 1.0f);
    s.Frame();
    EXPECT_FLOAT_EQ(m.bpm, 240.0f);
}

TEST(BeatClockTest, ListenersEnabledBeforeTheMetronomeHearNothingAndOutliveIt) {
    engine::Engine engine;
    engine::AudioSystemOptions options;
    options.mode = engine::AudioDeviceMode::Null;
    engine.AddSystem<engine::AudioSystem>(options);
    auto controller = std::make_shared<engine::AnimatorController>("Beat");
    // The controller has a single state and no transition, so nothing uses up the trigger and it
    // can still be read after the frame.
    controller->AddState("Idle", nullptr).AddTrigger("BeatTrigger");
    engine::Animator* early = nullptr;
    engine::Animator* late = nullptr;
    engine::GameObject* clock = nullptr;
    engine::GameObject* lateObject = nullptr;
    engine.LoadScene([&](engine::Scene& scene) {
        auto listener = [&](const char* name) {
            engine::GameObject* go = scene.CreateGameObject(name);
            auto* animator = go->AddComponent<engine::Animator>();
            animator->runtimeAnimatorController = controller;
            go->AddComponent<BeatAnimationTrigger>();
            return animator;
        };
        // Creation order is the point here: the early listener finds no metronome when it is
        // enabled and doesn't subscribe later, while the late one finds it and does.
        early = listener("Early");
        clock = scene.CreateGameObject("Metronome");
        clock->AddComponent<MetronomeManager>();
        late = listener("Late");
        lateObject = late->gameObject();
    });
    engine.Step(kFrame);
    EXPECT_EQ(MetronomeManager::Instance->OnBeat.Count(), 1u) << "only the listener enabled after the metronome";
    EXPECT_TRUE(late->IsTriggerSet("BeatTrigger")) << "the first beat comes with the metronome's start";
    EXPECT_FALSE(early->IsTriggerSet("BeatTrigger"));

    engine::Destroy(clock);
    engine.Step(kFrame);
    // Instance is empty once its object is destroyed, so a listener that is switched off or on
    // from here on has to check it before using OnBeat.
    ASSERT_FALSE(MetronomeManager::Instance);
    lateObject->SetActive(false);  // the unsubscription is skipped; nothing breaks
    lateObject->SetActive(true);
    engine.Step(kFrame);
}

// ---- Music states ----

TEST(MusicTest, RunSwitchesGameplayOnTheNextBeatAndTheOthersAtOnce) {
    RunTestScene s;
    MusicTransitionManager& music = Music();
    ASSERT_EQ(music.currentState, MusicState::Menu);
    EXPECT_TRUE(music.menuSource->isPlaying());
    EXPECT_TRUE(music.menuSource->loop);
    EXPECT_FALSE(music.gameplaySource->isPlaying());

    // The run asks for the gameplay music 0.6 s after the start press, between two beats.
    BeatLog log;
    s.PressStart();
    // Times are those the frame's components read (the clock moves on at the end of a frame).
    double askedAt = -1.0, switchedAt = -1.0;
    for (int i = 0; i < 300 && music.currentState == MusicState::Menu; ++i) {
        // Read before the frame and compared with its state after it: the frame in which the
        // pending call disappears is the one in which the music was asked for.
        const bool waiting = s.session().IsInvoking("AfterMenuAnimations");
        const double frameTime = engine::AudioSettings::dspTime();
        s.Frame();
        if (waiting && !s.session().IsInvoking("AfterMenuAnimations")) askedAt = frameTime;
        // Overwritten in each pass, so after the loop it holds the time of the last frame, the one
        // in which the state left Menu.
        switchedAt = frameTime;
    }
    ASSERT_GE(askedAt, 0.0);
    ASSERT_EQ(music.currentState, MusicState::Gameplay);
    ASSERT_FALSE(log.times.empty());
    EXPECT_DOUBLE_EQ(log.times.back(), switchedAt) << "switched in the frame of a beat";
    EXPECT_GT(switchedAt, askedAt) << "not at the request";
    // At 120 beats a minute the next beat is at most 0.5 s away, and it is raised on the first
    // frame at or after it is due, which can add one frame.
    EXPECT_LE(switchedAt - askedAt, 0.5 + kFrame) << "on the next beat";
    EXPECT_TRUE(music.gameplaySource->isPlaying());
    EXPECT_TRUE(music.gameplaySource->loop);
    EXPECT_FALSE(music.menuSource->isPlaying());

    // The crash: the game-over tune at once, played once.
    StartRun(s);
    ASSERT_TRUE(s.EndRunOnObstacle());
    EXPECT_EQ(music.currentState, MusicState::GameOver);
    EXPECT_TRUE(music.gameoverSource->isPlaying());
    EXPECT_FALSE(music.gameoverSource->loop);
    EXPECT_FALSE(music.gameplaySource->isPlaying());
    // Runs half a second past the clip's length, so a tune that looped or started again would
    // still be heard here.
    s.Run(music.gameoverSource->clip->length() + 0.5);
    EXPECT_FALSE(music.gameoverSource->isPlaying()) << "the tune ends and silence follows";

    // Play-again: the menu music at once.
    s.session().OnPlayAgainClicked();
    EXPECT_EQ(music.currentState, MusicState::Menu);
    EXPECT_TRUE(music.menuSource->isPlaying());
}

TEST(MusicTest, RepeatedAndPendingRequests) {
    RunTestScene s;
    MusicTransitionManager& music = Music();
    music.TransitionTo(MusicState::GameOver);
    s.Run(1.0);
    music.TransitionTo(MusicState::GameOver);
    s.Frame();
    EXPECT_TRUE(music.gameoverSource->isPlaying()) << "the second request does not restart or stop the tune";
    // Brings the total to about 0.2 s past the clip's length, counted from the first request. Had
    // the second request restarted the tune a second in, it would still have about 0.8 s to go.
    s.Run(music.gameoverSource->clip->length() - 1.0 + 0.2);
    EXPECT_FALSE(music.gameoverSource->isPlaying()) << "played once, to its end";

    // From the game-over state the gameplay music starts at once, without waiting for a beat.
    music.TransitionTo(MusicState::Gameplay);
    EXPECT_EQ(music.currentState, MusicState::Gameplay);
    s.Frame();
    EXPECT_TRUE(music.gameplaySource->isPlaying());

    // Back in the menu, a menu request during a pending gameplay switch changes nothing.
    music.TransitionTo(MusicState::Menu);
    // This request only waits for the next beat, so the state is still Menu when the following
    // call asks for Menu. That call matches the current state and is ignored, and it doesn't
    // cancel the waiting switch.
    music.TransitionTo(MusicState::Gameplay);
    music.TransitionTo(MusicState::Menu);
    EXPECT_EQ(music.currentState, MusicState::Menu);
    // Longer than the beat interval of 0.5 s, so at least one beat falls within it and releases
    // the switch.
    s.Run(0.6);
    EXPECT_EQ(music.currentState, MusicState::Gameplay) << "the pending switch still lands";
}

TEST(MusicTest, BeatSoundPlaysEachBeatAtTheLinearSoundVolume) {
    RunTestScene s;
    engine::GameObject* clock = s.Find("ClockHead");
    ASSERT_NE(clock, nullptr);
    engine::AudioSource* tick = clock->GetComponent<engine::AudioSource>();
    ASSERT_NE(tick, nullptr);
    AudioManager::Instance->SetSoundVolume(0.4f);
    BeatLog log;
    int playingOnBeat = 0;
    for (int i = 0; i < 120; ++i) {
        const std::size_t before = log.times.size();
        s.Frame();
        // Counts the frames in which a beat came and the tick was sounding right after it. At most
        // one beat is raised a frame, so the count can equal the number of logged beats.
        if (log.times.size() > before) playingOnBeat += tick->isPlaying();
    }
    EXPECT_EQ(playingOnBeat, static_cast<int>(log.times.size()));
    EXPECT_GE(playingOnBeat, 3);
    // The source takes the setting itself, 0.4, and not the decibel value of about -7.96 that the
    // same setting gives on the mixer.
    EXPECT_FLOAT_EQ(tick->volume, 0.4f);

    // Hidden with the menu, the clock stops listening.
    const std::size_t handlers = MetronomeManager::Instance->OnBeat.Count();
    s.Find("AllMenuObjects")->SetActive(false);
    // Only a drop is expected and not an exact number, as other listeners may be hidden together
    // with the clock. The log's own subscription stays.
    EXPECT_LT(MetronomeManager::Instance->OnBeat.Count(), handlers);
}

// ---- Mixer volumes ----

TEST(MixerVolumeTest, SettingsBecomeDecibelsOnTheirParametersAndAreSaved) {
    struct Case {
        float setting, music, sound;
    };
    // The music and the sound share the curve: 20 log10 above 0.01, silence at and below it.
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f},   {0.5f, -6.0206f, -6.0206f}, {0.1f, -20.0f, -20.0f},
        {0.02f, -33.979f, -33.979f}, {0.01f, -80.0f, -80.0f}, {0.0f, -80.0f, -80.0f},
    };
    RunTestScene s;
    AudioManager& audio = *AudioManager::Instance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        audio.SetMusicVolume(c.setting);
        audio.SetSoundVolume(c.setting);
        EXPECT_NEAR(Param("Volume_Music"), c.music, 1e-3f);
        EXPECT_NEAR(Param("Volume_Sound"), c.sound, 1e-3f);
        // The interface has a parameter of its own that follows the sound setting, so the pause
        // can silence the effects without it.
        EXPECT_NEAR(Param("Volume_UI"), c.sound, 1e-3f);
        EXPECT_NEAR(audio.SoundVolume(), c.sound, 1e-3f);
        // The manager and the save data keep the setting as the player chose it, from 0 to 1; only
        // the mixer and SoundVolume() deal in decibels.
        EXPECT_FLOAT_EQ(audio.userSoundVolume, c.setting);
        EXPECT_FLOAT_EQ(SaveManager::Instance->currentSaveData.settings.musicVolume, c.setting);
        EXPECT_FLOAT_EQ(SaveManager::Instance->currentSaveData.settings.soundVolume, c.setting);
    }
    std::vector<float> heard;
    // The subscription is kept in a variable so that it is still alive for the call below. It is
    // made after the table has run, so a single change is heard, and in decibels.
    auto volumeChanges = audio.OnSoundVolumeChanged.Subscribe([&](float db) { heard.push_back(db); });
    audio.SetSoundVolume(0.5f);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], -6.0206f, 1e-3f);
}

TEST(MixerVolumeTest, SavedSettingsAreAppliedAtStart) {
    RunTestScene s;
    AudioManager::Instance->SetMusicVolume(0.5f);
    AudioManager::Instance->SetSoundVolume(0.1f);
    // Another level on the mixer, then the scene starts again from the saved file.
    AudioManager::Instance->audioMixer->SetFloat("Volume_Music", 0.0f);
    AudioManager::Instance->audioMixer->SetFloat("Volume_Sound", 0.0f);
    AudioManager::Instance->audioMixer->SetFloat("Volume_UI", 0.0f);
    s.engine.RequestSceneReload();
    s.Frame();
    s.Frame();
    // Instance is looked up afresh after the reload and no reference to the manager is kept across
    // it, as the scene's objects are made again.
    ASSERT_TRUE(AudioManager::Instance);
    EXPECT_NEAR(Param("Volume_Music"), -6.0206f, 1e-3f);
    EXPECT_NEAR(Param("Volume_Sound"), -20.0f, 1e-3f);
    EXPECT_NEAR(Param("Volume_UI"), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(AudioManager::Instance->userSoundVolume, 0.1f);
}

TEST(MixerVolumeTest, PauseMutesOnlyTheSoundEffects) {
    RunTestScene s;
    AudioManager& audio = *AudioManager::Instance;
    audio.SetMusicVolume(0.5f);
    audio.SetSoundVolume(0.5f);

    TimeManager::Instance->PauseGame();
    EXPECT_TRUE(audio.isPaused);
    // A pause uses the same -80 dB as a setting of zero, but only on the effects; the music and
    // the interface keep the -6.02 dB of 0.5.
    EXPECT_FLOAT_EQ(Param("Volume_Sound"), -80.0f);
    EXPECT_NEAR(Param("Volume_Music"), -6.0206f, 1e-3f) << "music plays on";
    EXPECT_NEAR(Param("Volume_UI"), -6.0206f, 1e-3f) << "interface sounds play on";

    // A change while paused reaches the interface at once and the effects when the pause ends.
    audio.SetSoundVolume(0.1f);
    EXPECT_FLOAT_EQ(Param("Volume_Sound"), -80.0f);
    EXPECT_NEAR(Param("Volume_UI"), -20.0f, 1e-3f);
    UIAudioManager::Instance->Play(UISoundType::ButtonClick);
    s.Frame();
    EXPECT_TRUE(UIAudioManager::Instance->audioSource->isPlaying());

    TimeManager::Instance->ResumeGame();
    EXPECT_FALSE(audio.isPaused);
    EXPECT_NEAR(Param("Volume_Sound"), -20.0f, 1e-3f);
}

TEST(MixerVolumeTest, EndScreenMutesTheEffectsButItsFanfareIsHeard) {
    RunTestScene s;
    // With every animal already hatched, the run has no hatch to show and the end screen can go on
    // to the new best score.
    for (AnimalData& a : AnimalManager::Instance->animals) a.hatched = true;  // a best without a hatch
    s.PressStart();
    StartRun(s);
    // The score has to be added while the run is going, before the obstacle ends it.
    s.session().AddScore(30);  // a first score is a new best
    ASSERT_TRUE(s.EndRunOnObstacle());
    s.Run(4.2);
    ASSERT_TRUE(s.Shown("GameEndContinueSectionNewHighScore"));
    EXPECT_TRUE(AudioManager::Instance->isPaused);
    EXPECT_FLOAT_EQ(Param("Volume_Sound"), -80.0f);
    engine::AudioSource* fanfare = s.session().audioSourceNewHighScore.get();
    ASSERT_NE(fanfare, nullptr);
    EXPECT_TRUE(fanfare->isPlaying());
    // The fanfare plays while the effects are at -80 dB, so it is heard only because its source
    // goes out through the interface group.
    EXPECT_EQ(fanfare->outputAudioMixerGroup, AudioObjects::Group("UI")) << "not silenced with the effects";
}

// ---- Interface sounds ----

TEST(InterfaceSoundTest, ButtonsAndTypesPlayTheirClipOnTheInterfaceGroup) {
    RunTestScene s;
    UIAudioManager& ui = *UIAudioManager::Instance;
    ASSERT_TRUE(ui.audioSource);
    EXPECT_FLOAT_EQ(ui.audioSource->volume, 0.3f);
    EXPECT_FALSE(ui.audioSource->playOnAwake);
    EXPECT_EQ(ui.audioSource->outputAudioMixerGroup, AudioObjects::Group("UI"));
    for (UISoundType t : {UISoundType::ButtonClick, UISoundType::Back, UISoundType::PopupOpen, UISoundType::PopupClose,
                          UISoundType::ButtonExtra})
        EXPECT_TRUE(ui.soundDict[t]) << static_cast<int>(t);

    // Pressed as a player would, once the opening has shown it.
    for (int i = 0; i < 600 && !s.Shown("StartButton"); ++i) s.Frame();
    s.Run(0.5);
    EXPECT_FALSE(ui.audioSource->isPlaying());
    s.PressStart();
    s.Frame();
    EXPECT_TRUE(ui.audioSource->isPlaying()) << "the start press clicks";
    s.Run(0.5);
    EXPECT_FALSE(ui.audioSource->isPlaying()) << "a short click";
}

TEST(InterfaceSoundTest, LaterEntryForATypeWinsAndMissingTypesPlayNothing) {
    engine::Engine engine;
    engine::AudioSystemOptions options;
    options.mode = engine::AudioDeviceMode::Null;
    engine.AddSystem<engine::AudioSystem>(options);
    UIAudioManager* ui = nullptr;
    engine.LoadScene([&](engine::Scene& scene) {
        ui = scene.CreateGameObject("UI")->AddComponent<UIAudioManager>();
        // Both entries are for the same type, so the dictionary ends up with one key, holding the
        // clip that came last in the list.
        ui->soundEntries = {{UISoundType::Back, AudioObjects::Clip("ui_back")},
                            {UISoundType::Back, AudioObjects::Clip("ui_extra")}};
    });
    engine.Step(kFrame);
    EXPECT_EQ(ui->soundDict.size(), 1u);
    EXPECT_EQ(ui->soundDict[UISoundType::Back], AudioObjects::Clip("ui_extra"));
    // No entry exists for this type, so the call must leave the source silent. The Back sound
    // afterwards plays on the same source, which shows that the silence wasn't caused by the null
    // device.
    ui->Play(UISoundType::PopupOpen);
    engine.Step(kFrame);
    EXPECT_FALSE(ui->audioSource->isPlaying());
    ui->Play(UISoundType::Back);
    engine.Step(kFrame);
    EXPECT_TRUE(ui->audioSource->isPlaying());
}

}  // namespace

/*
 * Drives AudioSource components through a whole Engine and checks when they count as playing. The
 * fixture adds an AudioSystem on the null device, so audio time moves only as RunFrames steps the
 * engine, and the tests can place a clip's end between two frame counts. Sources are changed
 * through their public fields and calls, and the results are read back from isPlaying, the audio
 * clock or the mixer's voice count. The last test leaves the system out and expects silence
 * instead of failure.
 */
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Mono at 48000 Hz, the rate that makes frame counts come out whole: Tone(0.5) holds 24000
// samples, which is 30 engine frames.
std::shared_ptr<AudioClip> Tone(double seconds) {
    return AudioClip::Create("tone", std::vector<float>(static_cast<std::size_t>(seconds * 48000), 0.2f), 1, 48000);
}

// A headless engine with the null audio device: one frame of 1/60 s is exactly 800 samples.
class AudioScene : public ::testing::Test {
protected:
    AudioScene() {
        AudioSystemOptions options;
        options.mode = AudioDeviceMode::Null;
        audio = &engine.AddSystem<AudioSystem>(options);
    }

    // The fields are set after AddComponent has returned, so a test that relies on playOnAwake has
    // to wrap this call in BeginBuild and EndBuild.
    AudioSource* AddSource(std::shared_ptr<AudioClip> clip, bool playOnAwake) {
        GameObject* go = engine.scene().CreateGameObject("Speaker");
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        source->clip = std::move(clip);
        return source;
    }

    Engine engine;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioScene, ClockRunsRegardlessOfTimeScale) {
    Time::SetTimeScale(0.0f);
    // 60 frames of 1/60 s add one second to the audio clock although game time stands still.
    engine.RunFrames(60);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 1.0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);

    Time::SetTimeScale(3.0f);
    engine.RunFrames(30);
    EXPECT_DOUBLE_EQ(AudioSettings::dspTime(), 1.5);
}

TEST_F(AudioScene, ClipPlaysToItsEndWhileTheGameIsPaused) {
    AudioSource* source = AddSource(Tone(0.5), false);
    engine.RunFrames(1);
    Time::SetTimeScale(0.0f);
    source->Play();
    // The clip lasts 30 frames. After 29 it has 800 samples left, and after 31 it is over; the
    // exact boundary frame is not tested.
    engine.RunFrames(29);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    engine.scene().BeginBuild();
    AudioSource* source = AddSource(Tone(1.0), true);
    source->loop = true;
    engine.scene().EndBuild();
    EXPECT_TRUE(source->isPlaying());
    // Two seconds, twice the clip's length, so a source that ignored loop would have stopped.
    engine.RunFrames(120);
    EXPECT_TRUE(source->isPlaying()) << "a looping clip keeps playing";

    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioScene, ScheduledPlayCountsAsPlayingAndEndsOnTime) {
    AudioSource* source = AddSource(Tone(0.25), false);
    engine.RunFrames(1);
    // Taken from the clock after a frame has run, because PlayScheduled expects an absolute audio
    // time and not a delay.
    const double start = AudioSettings::dspTime() + 0.5;
    source->PlayScheduled(start);
    EXPECT_TRUE(source->isPlaying());
    // The clip sounds from 0.5 s to 0.75 s after scheduling; check either side of its end.
    engine.RunFrames(44);
    EXPECT_TRUE(source->isPlaying());
    // 46 frames are about 0.767 s, just past the end at 0.75 s.
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, FieldChangesReachAPlayingVoice) {
    AudioSource* source = AddSource(Tone(1.0), false);
    engine.RunFrames(1);
    source->Play();
    source->pitch = 2.0f; // picked up after the frame's late update: the second lasts half as long
    // At double speed 48000 clip samples take 30 frames. Should the first frame still run at the
    // old pitch, 31 frames cover 800 + 30 * 1600 = 48800 samples, so the check below holds either
    // way.
    engine.RunFrames(29);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, OneShotsPlayWithoutAClipAndStopCutsThem) {
    AudioSource* source = AddSource(nullptr, false);
    engine.RunFrames(1);
    source->Play(); // no clip: nothing
    EXPECT_FALSE(source->isPlaying());
    source->PlayOneShot(Tone(0.5));
    source->PlayOneShot(Tone(0.5), 0.3f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, DisabledSourceDoesNotPlay) {
    AudioSource* source = AddSource(Tone(1.0), false);
    source->gameObject()->SetActive(false);
    source->Play();
    source->PlayOneShot(Tone(1.0));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, DestroyedSourceFreesItsVoiceAndOneShots) {
    AudioSource* source = AddSource(Tone(5.0), false);
    engine.RunFrames(1);
    source->Play();
    source->PlayOneShot(Tone(5.0));
    // One is the source's own voice and the other its one-shot, as both are counted.
    EXPECT_EQ(audio->Mixer().VoiceCount(), 2u);
    Destroy(source->gameObject());
    // The count is read after a further frame, which gives the destruction time to take effect.
    engine.RunFrames(1);
    EXPECT_EQ(audio->Mixer().VoiceCount(), 0u);
}

TEST(AudioSourceWithoutSystem, PlaysNothingAndDoesNotFail) {
    Engine engine;
    auto* source = engine.scene().CreateGameObject("Speaker")->AddComponent<AudioSource>();
    source->clip = Tone(1.0);
    source->Play();
    source->PlayScheduled(1.0);
    source->PlayOneShot(Tone(1.0));
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
}

} // namespace
} // namespace engine

/*
 * Checks how AudioSystem picks its output and what moves its clock. The SDL driver variable
 * selects the situation: an unknown driver leads to a silent output paced by a real-time clock,
 * and the dummy driver to a device that calls the mixer from its own thread. The null mode needs
 * no driver and advances by the step given to Update. Tests with a device thread poll with a
 * deadline, while the others step time by hand and compare exact values.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioOutput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// The driver variable belongs to the whole process, so TearDown puts back its former value, or
// removes it if there was none, before other tests run.
class DriverEnvironment : public ::testing::Test {
protected:
    void SetDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override {
        if (saved_) setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    // Read while the fixture is constructed, before a test body can call SetDriver. The text is
    // copied into a string because the pointer from getenv may not survive a later setenv.
    std::optional<std::string> saved_ = std::getenv("SDL_AUDIODRIVER")
                                            ? std::optional<std::string>(std::getenv("SDL_AUDIODRIVER"))
                                            : std::nullopt;
};

TEST_F(DriverEnvironment, MachineWithoutAudioRunsSilentlyOnRealTime) {
    SetDriver("no_such_audio_driver");
    double now = 100.0;
    AudioSystemOptions options;
    // The test owns the clock through this reference, so now has to outlive the audio system;
    // being declared earlier, it does.
    options.realTimeClock = [&now] { return now; };
    AudioSystem audio(options);
    EXPECT_FALSE(audio.Audible());
    EXPECT_STREQ(audio.OutputName(), "silent");
    EXPECT_FALSE(audio.DeviceError().empty());

    VoiceMixer& mixer = audio.Mixer();
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, AudioClip::Create("tone", std::vector<float>(4800, 0.3f), 1, 48000));
    mixer.Play(voice);

    // The frame step passed in does not matter: the clock follows real time.
    now += 0.05;
    audio.Update(1.0);
    EXPECT_DOUBLE_EQ(audio.DspTime(), 0.05);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    now += 0.2;
    audio.Update(0.0);
    EXPECT_DOUBLE_EQ(audio.DspTime(), 0.25);
    EXPECT_FALSE(mixer.IsPlaying(voice)) << "a 0.1 s clip has ended after 0.25 s of real time";
}

TEST_F(DriverEnvironment, DeviceCallbackAdvancesTheClock) {
    SetDriver("dummy");
    AudioSystem audio;
    ASSERT_TRUE(audio.Audible()) << audio.DeviceError();
    VoiceMixer& mixer = audio.Mixer();
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, AudioClip::Create("tone", std::vector<float>(480, 0.3f), 1, 48000));
    // The clip sounds from 0.02 s to 0.03 s, so a clock at 0.1 s is well past its end.
    mixer.PlayScheduled(voice, 0.02);
    // The device thread renders on its own; wait (bounded) until it has played the clip.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both conditions are needed: the clock shows that the device is running, and IsPlaying that
    // the clip was consumed. If the deadline ends the wait, the checks below fail instead of the
    // test hanging.
    while ((audio.DspTime() < 0.1 || mixer.IsPlaying(voice)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(audio.DspTime(), 0.1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// At the end of the program the device is left to the process's end: from its output's
// destruction on, the mixer (which goes next) is never called again.
TEST_F(DriverEnvironment, ADeviceLeftToTheProcessEndRendersNoMore) {
    SetDriver("dummy");
    static VoiceMixer* mixer = new VoiceMixer(48000, 2);  // outlives the device, whatever happens
    std::string error;
    std::unique_ptr<SdlAudioOutput> output = SdlAudioOutput::Open(*mixer, 48000, 2, 512, &error);
    ASSERT_TRUE(output) << error;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Wait for the first callback, since an unchanged count would prove nothing for a device that
    // had never started.
    while (mixer->FramesRendered() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(mixer->FramesRendered(), 0);
    SdlAudioOutput::leftToProcessEnd = true;
    output.reset();
    // The flag is static, so it is cleared again for outputs that are destroyed later in this
    // process.
    SdlAudioOutput::leftToProcessEnd = false;
    const std::int64_t rendered = mixer->FramesRendered();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // ten buffers' time
    EXPECT_EQ(mixer->FramesRendered(), rendered);
}

TEST(AudioSystem, NullDeviceAdvancesExactlyByTheFrameStep) {
    for (int rate : {48000, 44100, 22050}) {
        AudioSystemOptions options;
        options.mode = AudioDeviceMode::Null;
        options.sampleRate = rate;
        AudioSystem audio(options);
        EXPECT_STREQ(audio.OutputName(), "null");
        for (int frame = 0; frame < 90; ++frame) audio.Update(1.0 / 60.0);
        // At 22050 Hz a step is 367.5 frames, so the fraction must carry over between updates: 90
        // steps make 33075 frames, where dropping the half each time would give 33030.
        EXPECT_EQ(audio.Mixer().FramesRendered(), rate * 3 / 2) << rate;
        EXPECT_DOUBLE_EQ(audio.DspTime(), 1.5) << rate;
    }
}

TEST(AudioSystem, CurrentIsTheNewestOpenSystem) {
    AudioSystemOptions options;
    options.mode = AudioDeviceMode::Null;
    {
        AudioSystem outer(options);
        EXPECT_EQ(AudioSystem::Current(), &outer);
        {
            AudioSystem inner(options);
            EXPECT_EQ(AudioSystem::Current(), &inner);
        }
        // Closing the inner system must bring back the one opened before it, not leave Current
        // empty.
        EXPECT_EQ(AudioSystem::Current(), &outer);
    }
    EXPECT_EQ(AudioSystem::Current(), nullptr);
}

} // namespace
} // namespace engine

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

std::shared_ptr<AudioClip> Constant(long frames, float value, int rate = 48000) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<std::size_t>(frames), value), 1, rate);
}

// A clip whose sample i is i / frames, so the output tells where playback was.
std::shared_ptr<AudioClip> Ramp(long frames, int rate) {
    std::vector<float> data(static_cast<std::size_t>(frames));
    for (long i = 0; i < frames; ++i) data[static_cast<std::size_t>(i)] = static_cast<float>(i) / frames;
    return AudioClip::Create("ramp", std::move(data), 1, rate);
}

// Renders frames in blocks of the given size, as a device callback would.
std::vector<float> RenderBlocks(VoiceMixer& mixer, int frames, int block) {
    std::vector<float> out(static_cast<std::size_t>(frames) * mixer.Channels());
    for (int done = 0; done < frames; done += block)
        mixer.Render(out.data() + static_cast<std::size_t>(done) * mixer.Channels(), std::min(block, frames - done));
    return out;
}

long FirstNonZero(const std::vector<float>& out) {
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) return static_cast<long>(i);
    return -1;
}

struct ScheduleCase {
    double startSeconds;
    int block;
};

class ScheduledStart : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduledStart, BeginsOnExactlyTheScheduledFrame) {
    const auto [startSeconds, block] = GetParam();
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, Constant(256, 0.5f));
    mixer.PlayScheduled(voice, startSeconds);
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "a scheduled voice counts as playing before it starts";

    const auto out = RenderBlocks(mixer, 8192, block);
    const long expected = std::lround(startSeconds * 48000);
    EXPECT_EQ(FirstNonZero(out), expected);
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(expected)], 0.5f);
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(expected + 255)], 0.5f);
    EXPECT_EQ(out[static_cast<std::size_t>(expected + 256)], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Times, ScheduledStart,
                         ::testing::Values(ScheduleCase{0.0, 512}, ScheduleCase{1000.0 / 48000, 512},
                                           ScheduleCase{1023.0 / 48000, 512}, ScheduleCase{1024.0 / 48000, 512},
                                           ScheduleCase{0.1, 441}, ScheduleCase{0.1, 1}));

TEST(VoiceMixer, ScheduledTimeAlreadyPastStartsOnTheNextFrame) {
    VoiceMixer mixer(48000, 1);
    std::vector<float> scratch(1000);
    mixer.Render(scratch.data(), 1000);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, Constant(100, 1.0f));
    mixer.PlayScheduled(voice, 10.0 / 48000);
    const auto out = RenderBlocks(mixer, 200, 200);
    EXPECT_EQ(FirstNonZero(out), 0);
}

struct PitchCase {
    int clipRate;
    float pitch;
    double step; // clip frames per output frame
};

class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, ChangesPlaybackSpeed) {
    const auto [clipRate, pitch, step] = GetParam();
    constexpr long Frames = 4800;
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetAll(voice, Ramp(Frames, clipRate), 1.0f, pitch, false, nullptr);
    mixer.Play(voice);
    const auto out = RenderBlocks(mixer, 40000, 1024);

    // Output frame k carries the clip at position k * step.
    for (long k : {1L, 100L, 1000L}) {
        const double position = k * step;
        if (position >= Frames - 1) continue;
        EXPECT_NEAR(out[static_cast<std::size_t>(k)], position / Frames, 1e-5) << "frame " << k;
    }
    // And the clip lasts its length divided by the speed.
    long last = -1;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) last = static_cast<long>(i);
    EXPECT_NEAR(last + 1, Frames / step, 1.0);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Pitch,
                         ::testing::Values(PitchCase{48000, 1.0f, 1.0}, PitchCase{48000, 2.0f, 2.0},
                                           PitchCase{48000, 0.5f, 0.5}, PitchCase{48000, 1.5f, 1.5},
                                           PitchCase{24000, 1.0f, 0.5}, PitchCase{24000, 2.0f, 1.0}));

TEST(VoiceMixer, PitchChangeAppliesToAPlayingVoice) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, Ramp(48000, 48000));
    mixer.Play(voice);
    RenderBlocks(mixer, 1000, 1000);
    mixer.SetPitch(voice, 2.0f);
    const auto out = RenderBlocks(mixer, 10, 10);
    EXPECT_NEAR(out[0], 1000.0f / 48000, 1e-6);
    EXPECT_NEAR(out[5], 1010.0f / 48000, 1e-6);
}

TEST(VoiceMixer, LoopingVoiceWrapsUntilStopped) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetAll(voice, Ramp(100, 48000), 1.0f, 1.0f, true, nullptr);
    mixer.Play(voice);
    const auto out = RenderBlocks(mixer, 1000, 64);
    EXPECT_NEAR(out[250], 50.0f / 100, 1e-6);
    EXPECT_NEAR(out[999], 99.0f / 100, 1e-6);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(FirstNonZero(RenderBlocks(mixer, 500, 500)), -1);
}

TEST(VoiceMixer, PlayRestartsFromTheBeginning) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, Ramp(1000, 48000));
    mixer.Play(voice);
    RenderBlocks(mixer, 500, 500);
    mixer.Play(voice);
    const auto out = RenderBlocks(mixer, 2, 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_NEAR(out[1], 1.0f / 1000, 1e-6);
}

TEST(VoiceMixer, OneShotsOverlapWithTheirOwnVolumeAndStopWithTheirSource) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetVolume(voice, 0.5f);
    mixer.PlayOneShot(voice, Constant(100, 0.2f), 1.0f);
    RenderBlocks(mixer, 50, 50);
    // A second shot does not cut the first: both sound together for 50 frames.
    mixer.PlayOneShot(voice, Constant(100, 0.2f), 0.5f);
    auto out = RenderBlocks(mixer, 100, 100);
    EXPECT_NEAR(out[0], 0.5f * 0.2f + 0.5f * 0.5f * 0.2f, 1e-6);
    EXPECT_NEAR(out[60], 0.5f * 0.5f * 0.2f, 1e-6);
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.PlayOneShot(voice, Constant(1000, 0.2f), 1.0f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(FirstNonZero(RenderBlocks(mixer, 200, 200)), -1);
}

TEST(VoiceMixer, MonoClipFillsEveryOutputChannel) {
    VoiceMixer mixer(48000, 2);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, Constant(10, 0.25f));
    mixer.Play(voice);
    const auto out = RenderBlocks(mixer, 4, 4);
    for (float v : out) EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST(VoiceMixer, LoudSumIsClampedInsteadOfWrapping) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    for (int i = 0; i < 4; ++i) mixer.PlayOneShot(voice, Constant(10, 0.9f));
    const auto out = RenderBlocks(mixer, 4, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(VoiceMixer, ClockCountsFramesRendered) {
    VoiceMixer mixer(44100, 2);
    RenderBlocks(mixer, 44100 / 2, 735);
    EXPECT_DOUBLE_EQ(mixer.DspTime(), 0.5);
}

} // namespace
} // namespace engine

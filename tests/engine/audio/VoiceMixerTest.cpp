/*
 * Checks VoiceMixer sample by sample, without an engine or a device. Small clips with known
 * contents go into a voice, blocks are rendered, and the output shows where playback stood and how
 * loud it was. The first tests cover scheduling, pitch, looping, one-shots and clamping one at a
 * time. The parameterized ones then compare whole outputs bit for bit with PlainMix, a simple
 * reference mix, and check that Advance leaves a mixer in the same state as Render. Block sizes
 * are varied because results must not depend on where a block ends.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

// A level that never changes makes the edges of playback visible: the output is either value times
// gain or silence.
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
    // The last block is cut to what is left, so exactly the requested number of frames is
    // rendered: 8192 frames in blocks of 441 end with one of 254.
    for (int done = 0; done < frames; done += block)
        mixer.Render(out.data() + static_cast<std::size_t>(done) * mixer.Channels(), std::min(block, frames - done));
    return out;
}

// Returns an index into samples, which equals the frame number only for mono output, and -1 for
// silence. A Ramp starts with a zero sample, so its first frame would be missed; Constant clips
// suit this search.
long FirstNonZero(const std::vector<float>& out) {
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) return static_cast<long>(i);
    return -1;
}

// A start time on the mixer's clock, together with the block size used to render across it.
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
    // Rounded to the nearest frame because a time such as 1023.0 / 48000 need not multiply back to
    // a whole number.
    const long expected = std::lround(startSeconds * 48000);
    EXPECT_EQ(FirstNonZero(out), expected);
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(expected)], 0.5f);
    // Frame expected + 255 is the last of the 256 clip frames, and the one after it must already
    // be silent.
    EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(expected + 255)], 0.5f);
    EXPECT_EQ(out[static_cast<std::size_t>(expected + 256)], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

// With blocks of 512, frame 1000 falls inside the second block, 1023 is its last frame and 1024
// the first of the third. The 0.1 s start, frame 4800, is tried with a block size that does not
// divide it and with single frames.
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
    // This asks for frame 10 when the clock already stands at 1000. The voice starts at once with
    // the first sample of its clip.
    mixer.PlayScheduled(voice, 10.0 / 48000);
    const auto out = RenderBlocks(mixer, 200, 200);
    EXPECT_EQ(FirstNonZero(out), 0);
}

// The step is clipRate / 48000 * pitch: a 24000 Hz clip at pitch 2 advances one clip frame per
// output frame, just like a 48000 Hz clip at pitch 1.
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
    // Long enough for the slowest case, where 4800 clip frames at step 0.5 last 9600 output
    // frames.
    const auto out = RenderBlocks(mixer, 40000, 1024);

    // Output frame k carries the clip at position k * step.
    for (long k : {1L, 100L, 1000L}) {
        const double position = k * step;
        // Leaves out positions from the last clip sample on, where no following sample continues
        // the ramp.
        if (position >= Frames - 1) continue;
        EXPECT_NEAR(out[static_cast<std::size_t>(k)], position / Frames, 1e-5) << "frame " << k;
    }
    // And the clip lasts its length divided by the speed.
    long last = -1;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] != 0.0f) last = static_cast<long>(i);
    // The end is found as the last nonzero sample, with one frame of tolerance because Frames /
    // step may fall between two output frames. At step 1.5 the clip lasts 4800 / 1.5 = 3200
    // frames.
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
    // The new pitch must not move the position already reached: the first frame is still clip
    // frame 1000, and five frames later it is 1000 + 5 * 2 = 1010.
    EXPECT_NEAR(out[0], 1000.0f / 48000, 1e-6);
    EXPECT_NEAR(out[5], 1010.0f / 48000, 1e-6);
}

TEST(VoiceMixer, LoopingVoiceWrapsUntilStopped) {
    VoiceMixer mixer(48000, 1);
    const VoiceId voice = mixer.CreateVoice();
    mixer.SetAll(voice, Ramp(100, 48000), 1.0f, 1.0f, true, nullptr);
    mixer.Play(voice);
    // The 100-frame loop does not line up with blocks of 64, so most wraps happen inside a block.
    // Output frame 250 is clip frame 50 of the third pass.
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
    // Without the restart the first sample would be 0.5, from clip frame 500.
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
    // The voice's volume scales each shot's own volume: 0.5 * 1.0 * 0.2 = 0.1 plus 0.5 * 0.5 * 0.2
    // = 0.05.
    EXPECT_NEAR(out[0], 0.5f * 0.2f + 0.5f * 0.5f * 0.2f, 1e-6);
    // The first shot had 50 frames left, so at frame 60 only the second one remains.
    EXPECT_NEAR(out[60], 0.5f * 0.5f * 0.2f, 1e-6);
    // The second shot's last frame was also the last one rendered here, and the voice is still
    // expected to count as playing at that point.
    EXPECT_TRUE(mixer.IsPlaying(voice));

    mixer.PlayOneShot(voice, Constant(1000, 0.2f), 1.0f);
    // Stop ends the shots too, although this voice never had a clip of its own.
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
    // Four shots add up to 3.6, far above full scale.
    for (int i = 0; i < 4; ++i) mixer.PlayOneShot(voice, Constant(10, 0.9f));
    const auto out = RenderBlocks(mixer, 4, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(VoiceMixer, ClockCountsFramesRendered) {
    VoiceMixer mixer(44100, 2);
    // Thirty blocks of 735 frames make 22050 stereo frames. A clock counting samples instead of
    // frames would read 1.0 s.
    RenderBlocks(mixer, 44100 / 2, 735);
    EXPECT_DOUBLE_EQ(mixer.DspTime(), 0.5);
}

// What one voice must give, frame by frame, written as plainly as possible: output channel c
// plays clip channel min(c, last), linear between neighbouring samples, silence after the end
// of a clip that does not loop, the sum clamped to [-1, 1].
std::vector<float> PlainMix(const std::vector<float>& data, int clipChannels, double step, float gain, bool loop,
                            int outChannels, int frames) {
    // A length in frames, not samples, since data is interleaved. A looping clip needs at least
    // one frame, as fmod by zero gives no usable position.
    const long length = static_cast<long>(data.size()) / clipChannels;
    std::vector<float> out(static_cast<std::size_t>(frames) * outChannels, 0.0f);
    double position = 0.0;
    for (int i = 0; i < frames; ++i) {
        if (position >= length) {
            if (!loop) break;
            // Keeps the part that ran past the end, so a loop stays in step: for 437 frames,
            // position 437.25 becomes 0.25.
            position = std::fmod(position, static_cast<double>(length));
        }
        const long index = static_cast<long>(position);
        const float frac = static_cast<float>(position - index);
        // The last frame of a loop blends into the first one. Without a loop there is no
        // neighbour, marked by -1, and the sample fades towards zero.
        const long next = index + 1 < length ? index + 1 : (loop ? 0 : -1);
        for (int c = 0; c < outChannels; ++c) {
            // Extra output channels repeat the last clip channel. A stereo clip on a mono output
            // gives only its first channel, not an average of both.
            const int source = std::min(c, clipChannels - 1);
            const float a = data[static_cast<std::size_t>(index * clipChannels + source)];
            const float b = next >= 0 ? data[static_cast<std::size_t>(next * clipChannels + source)] : 0.0f;
            // The comparison with the mixer is bit for bit, so the form of this expression and its
            // float arithmetic matter. A rearranged formula that is equal on paper can round
            // differently.
            out[static_cast<std::size_t>(i) * outChannels + c] += (a + (b - a) * frac) * gain;
        }
        // The position is summed step by step; i * step could differ in its last bits and break
        // the exact match.
        position += step;
    }
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
    return out;
}

struct MixCase {
    int outChannels, clipChannels;
    float pitch;
    bool loop;
};

class MixShapes : public ::testing::TestWithParam<MixCase> {};

// Plays the clip (at 44100 Hz) once through a mixer of the case's shape, in blocks of 256 frames,
// and checks every sample against the plain mix of values; returns whether it still plays.
bool PlaysAsThePlainMix(std::shared_ptr<AudioClip> clip, const std::vector<float>& values, float gain, const MixCase& k) {
    // Long enough to pass the clip's end in each case: the slowest has a step of 0.91875 * 0.73,
    // about 0.671, and gets through 437 clip frames in about 652 output frames.
    const int frames = 1500;
    VoiceMixer mixer(48000, k.outChannels);
    const VoiceId voice = mixer.CreateVoice();
    // Read before the clip is moved into SetAll, after which the pointer here is empty.
    const int clipRate = clip->frequency();
    mixer.SetAll(voice, std::move(clip), gain, k.pitch, k.loop, nullptr);
    mixer.Play(voice);
    const auto got = RenderBlocks(mixer, frames, 256);
    const double step = static_cast<double>(clipRate) / 48000 * k.pitch;
    const auto want = PlainMix(values, k.clipChannels, step, gain, k.loop, k.outChannels, frames);
    EXPECT_EQ(got.size(), want.size());
    // Stops at the first difference, since one wrong position would otherwise report hundreds of
    // samples. Both sizes bound the loop because a size mismatch above does not end the test.
    for (std::size_t i = 0; i < got.size() && i < want.size(); ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "sample " << i << ": " << got[i] << " against " << want[i];
            break;
        }
    return mixer.IsPlaying(voice);
}

// Every shape of clip and output gives exactly (bit for bit) the plain mix, across block edges,
// the clip's end and its loop.
TEST_P(MixShapes, GiveExactlyThePlainMix) {
    const MixCase k = GetParam();
    const int clipRate = 44100;
    std::vector<float> data(static_cast<std::size_t>(437 * k.clipChannels));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::sin(static_cast<float>(i) * 0.37f) * 1.3f;  // peaks clamped
    // After 1500 frames only a looping voice may still be playing. The loudest samples reach about
    // 1.3 * 0.8 = 1.04, so the clamp takes part in the comparison.
    EXPECT_EQ(PlaysAsThePlainMix(AudioClip::Create("wave", data, k.clipChannels, clipRate), data, 0.8f, k), k.loop);
}

// A 16-bit clip mixes bit for bit as the float clip of its values (each times 2^-15) does, the
// extremes and a gain that needs the clamp included.
TEST_P(MixShapes, SixteenBitClipsMixAsTheirFloatValues) {
    const MixCase k = GetParam();
    const int clipRate = 44100;
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(437 * k.clipChannels));
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::sin(static_cast<float>(i) * 0.37f) * 32767.0f));
    // The rounded sine stays within -32767 and 32767, so the lowest 16-bit value has to be written
    // in by hand.
    pcm[1] = -32768;
    pcm[2] = 32767;
    std::vector<float> values(pcm.size());
    // Dividing by a power of two is exact in float here, so the expected values bring in no
    // rounding of their own: -32768 becomes exactly -1.
    for (std::size_t i = 0; i < pcm.size(); ++i) values[i] = static_cast<float>(pcm[i]) / 32768.0f;
    PlaysAsThePlainMix(AudioClip::CreateSixteenBit("wave", pcm, k.clipChannels, clipRate), values, 1.7f, k);
}

// The shapes cover mono into stereo, equal channel counts, stereo cut down to mono and stereo
// spread over three outputs, with and without a loop.
INSTANTIATE_TEST_SUITE_P(Shapes, MixShapes,
                         ::testing::Values(MixCase{2, 1, 1.0f, false}, MixCase{2, 1, 0.73f, true},
                                           MixCase{2, 2, 1.0f, true}, MixCase{2, 2, 1.5f, false},
                                           MixCase{1, 2, 0.73f, false}, MixCase{3, 2, 1.5f, true},
                                           MixCase{1, 1, 1.0f, true}));

// An output nobody hears advances the mixer instead of rendering it: every voice must stand
// exactly where rendering would have left it (the same clock, voices and what sounds next).
struct AdvanceCase {
    const char* name;
    int outChannels;
    // Called once on each of the two mixers, so it must create the same voices in the same order
    // for their ids to match.
    void (*setUp)(VoiceMixer&);
};

std::shared_ptr<AudioClip> Wave(long frames, int channels, int rate) {
    std::vector<float> data(static_cast<std::size_t>(frames * channels));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::sin(static_cast<float>(i) * 0.21f);
    return AudioClip::Create("wave", std::move(data), channels, rate);
}

class AdvanceLikeRender : public ::testing::TestWithParam<AdvanceCase> {};

TEST_P(AdvanceLikeRender, LeavesEveryVoiceWhereRenderingWould) {
    const AdvanceCase k = GetParam();
    VoiceMixer rendered(48000, k.outChannels), advanced(48000, k.outChannels);
    k.setUp(rendered);
    k.setUp(advanced);
    std::vector<float> scratch(static_cast<std::size_t>(1024) * k.outChannels);
    // The uneven sizes make voices start, end and wrap at varying offsets in a block. Together
    // they come to 7177 frames.
    for (int block : {1024, 1024, 700, 1024, 333, 1024, 1024, 1024}) {
        rendered.Render(scratch.data(), block);
        advanced.Advance(block);
        ASSERT_EQ(advanced.FramesRendered(), rendered.FramesRendered());
        ASSERT_EQ(advanced.VoiceCount(), rendered.VoiceCount());
        // No case creates more than three voices. For ids that a case has not created or has
        // destroyed, both mixers must still give the same answer.
        for (VoiceId v = 1; v <= 3; ++v) ASSERT_EQ(advanced.IsPlaying(v), rendered.IsPlaying(v)) << "voice " << v;
    }
    // What comes next depends on every voice's position in its clip.
    const auto a = RenderBlocks(rendered, 2000, 512), b = RenderBlocks(advanced, 2000, 512);
    // Exact equality, since even a tiny difference in position would change the interpolated
    // samples.
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(b[i], a[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Voices, AdvanceLikeRender,
    ::testing::Values(
        AdvanceCase{"LoopAtOddPitch", 2,
                    [](VoiceMixer& m) {
                        const VoiceId v = m.CreateVoice();
                        m.SetAll(v, Wave(997, 1, 44100), 0.7f, 0.73f, true, nullptr);
                        m.Play(v);
                    }},
        AdvanceCase{"StereoClipEndsMidBlock", 2,
                    [](VoiceMixer& m) {
                        const VoiceId v = m.CreateVoice();
                        // 3100 clip frames at step 1.5 last about 2067 output frames, which ends
                        // this voice early in the third block, after the first 2048 frames.
                        m.SetAll(v, Wave(3100, 2, 48000), 1.0f, 1.5f, false, nullptr);
                        m.Play(v);
                        const VoiceId later = m.CreateVoice();
                        m.SetAll(later, Wave(6000, 2, 22050), 0.5f, 1.0f, true, nullptr);
                        // Frame 1500 lies inside the second block, so Advance has to move this
                        // voice by only part of a block.
                        m.PlayScheduled(later, 1500.0 / 48000);
                    }},
        AdvanceCase{"OneShotsOverALoopAndAnOrphan", 1,
                    [](VoiceMixer& m) {
                        const VoiceId v = m.CreateVoice();
                        m.SetAll(v, Wave(500, 1, 48000), 0.3f, 1.1f, true, nullptr);
                        m.Play(v);
                        m.PlayOneShot(v, Wave(2500, 1, 48000), 0.5f);
                        const VoiceId gone = m.CreateVoice();
                        m.SetAll(gone, Wave(400, 1, 48000), 1.0f, 1.0f, false, nullptr);
                        // At 44100 Hz and normal speed this shot would last about 9796 output
                        // frames, longer than the 7177 + 2000 compared, so a difference in how the
                        // mixers treat it after its voice is destroyed has time to show.
                        m.PlayOneShot(gone, Wave(9000, 1, 44100), 1.0f);
                        m.DestroyVoice(gone);
                        const VoiceId empty = m.CreateVoice();
                        // A looping clip without frames offers no length to wrap around, yet both
                        // mixers must get through it and agree.
                        m.SetAll(empty, Wave(0, 1, 48000), 1.0f, 1.0f, true, nullptr);
                        m.Play(empty);
                    }}),
    [](const ::testing::TestParamInfo<AdvanceCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine

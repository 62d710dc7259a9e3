/*
 * Checks that sound files become clips with the right rate, channels and sample values, and that
 * unusable input is refused with an error naming the file. Small WAV files are written byte by
 * byte here, so the expected numbers follow from known input, and SDL's own converter serves as
 * the reference for 16-bit data. The last test loads the game's real sounds and measures their
 * peak, their length and how smoothly they start, end or loop.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A PCM WAV file of these sample bytes (bits 8 or 16, little-endian).
void WriteWav(const fs::path& path, const std::vector<std::uint8_t>& bytes, int channels, int rate, int bits) {
    std::ofstream out(path, std::ios::binary);
    // Writes the low count bytes of v, lowest first, whatever the byte order of the machine.
    auto put = [&out](std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const auto data = static_cast<std::uint32_t>(bytes.size());
    const int blockAlign = channels * bits / 8;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own field and the tag before it: 4 bytes for WAVE, 24 for the
    // format chunk and 8 for the data header make 36, plus the samples.
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    // Format 1 is plain PCM.
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    // Bytes per second: stereo 16-bit at 22050 has 4 bytes a frame, so 88200.
    put(static_cast<std::uint32_t>(rate * blockAlign), 4);
    put(static_cast<std::uint32_t>(blockAlign), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    out.write("data", 4);
    put(data, 4);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteWav16(const fs::path& path, const std::vector<std::int16_t>& samples, int channels, int rate) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) {
        // Going through the unsigned type keeps the bit pattern of negative samples: -16384 is
        // 0xC000 and is written as 00 C0.
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) & 0xff));
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8));
    }
    WriteWav(path, bytes, channels, rate, 16);
}

// What SDL's own converter makes of a file's samples, as float.
std::vector<float> ConvertedBySdl(const fs::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // An empty result on failure makes the caller's size check fail rather than compare nothing.
    if (!SDL_LoadWAV(path.string().c_str(), &spec, &buffer, &length)) return {};
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, spec.channels, spec.freq);
    // SDL converts in place, so the buffer needs room for the widest step, len_mult times the
    // input, and not just for the source bytes.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * cvt.len_mult);
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    SDL_ConvertAudio(&cvt);
    // len_cvt is the length in bytes after conversion, which is less than the work buffer when
    // that had spare room.
    std::vector<float> out(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
    return out;
}

fs::path TempDir() {
    fs::path dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test_engine_audio";
    fs::create_directories(dir);
    return dir;
}

TEST(AudioClip, LoadsWavWithItsRateChannelsAndSamples) {
    const fs::path path = TempDir() / "stereo.wav";
    WriteWav16(path, {0, 16384, -16384, 32767, 8192, -32768}, 2, 22050);
    std::string error;
    auto clip = AudioClip::Load(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "stereo");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    // samples() counts frames, not single values: 6 values over 2 channels are 3. Sample(i)
    // indexes the single values, channels interleaved.
    EXPECT_EQ(clip->samples(), 3);
    // Values are divided by 32768, so 16384 reads 0.5 and -32768 exactly -1, while 32767 stays
    // just under 1.
    const float expected[6] = {0.0f, 0.5f, -0.5f, 32767.0f / 32768, 0.25f, -1.0f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(clip->Sample(i), expected[i], 1e-4) << i;
}

// 16-bit files keep their samples without SDL's converter: every one of the 65536 values, in a
// stereo file whose last frame is cut short, must read bit for bit as SDL's converter makes it.
TEST(AudioClip, SixteenBitSamplesMatchSdlsConversionExactly) {
    const fs::path path = TempDir() / "every_value.wav";
    std::vector<std::int16_t> every;
    for (int v = -32768; v <= 32767; ++v) every.push_back(static_cast<std::int16_t>(v));
    // This makes 65537 values; the odd one has no partner on the second channel and must be
    // dropped, leaving 32768 whole frames.
    every.push_back(1234);  // half a frame
    WriteWav16(path, every, 2, 44100);
    std::string error;
    auto clip = AudioClip::Load(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    const std::vector<float> expected = ConvertedBySdl(path);
    // Both sizes are asserted first, as the loop and memcmp below read a fixed 65536 values.
    ASSERT_EQ(expected.size(), 65536u);
    ASSERT_EQ(clip->samples(), 32768);
    std::vector<float> got(65536);
    for (std::size_t i = 0; i < got.size(); ++i) got[i] = clip->Sample(i);
    // Comparing bytes allows no rounding at all, where a float comparison with a margin would hide
    // a last-bit difference.
    EXPECT_EQ(std::memcmp(got.data(), expected.data(), 65536 * sizeof(float)), 0);
    EXPECT_NE(clip->SixteenBit(), nullptr) << "kept as 16-bit samples";
}

// Formats other than 16-bit still go through SDL's converter.
TEST(AudioClip, EightBitWavLoadsThroughSdl) {
    const fs::path path = TempDir() / "eight.wav";
    WriteWav(path, {0, 128, 255, 64}, 1, 8000, 8);
    std::string error;
    auto clip = AudioClip::Load(path.string(), &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->samples(), 4);
    EXPECT_EQ(clip->frequency(), 8000);
    // 8-bit WAV samples are unsigned with silence at 128: (0 - 128) / 128 = -1, (255 - 128) / 128
    // = 127/128 and (64 - 128) / 128 = -0.5.
    const float expected[4] = {-1.0f, 0.0f, 127.0f / 128, -0.5f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(clip->Sample(i), expected[i], 1e-6) << i;
}

TEST(AudioClip, DecodesOggVorbis) {
    const std::string path = std::string(EGGFIELD_TEST_SOURCE_DIR) + "/tests/engine/audio/data/tone_stereo_440hz.ogg";
    std::string error;
    auto clip = AudioClip::Load(path, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25, 0.01);
    // A 440 Hz tone crosses zero about 880 times a second on each channel.
    int crossings = 0;
    // Index 2 * i picks the first channel of frame i. Starting at 1 leaves a frame before it to
    // compare signs with.
    for (long i = 1; i < clip->samples(); ++i)
        if ((clip->Sample(2 * i) >= 0) != (clip->Sample(2 * (i - 1)) >= 0)) ++crossings;
    // A quarter of a second gives 0.25 x 880 = 220 crossings; the margin of 6 allows for the lossy
    // coding and a length slightly off.
    EXPECT_NEAR(crossings, 0.25 * 880, 6);
}

TEST(AudioClip, RejectsWhatIsNotASound) {
    const fs::path dir = TempDir();
    std::ofstream(dir / "text.wav") << "this is not a sound file at all";
    const fs::path truncated = dir / "truncated.ogg";
    {
        std::ofstream out(truncated, std::ios::binary);
        // The length is given because the text holds zero bytes, which would otherwise end it
        // after OggS.
        out.write("OggS\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    }
    // Three kinds of failure: wrong content, a stream that stops after its opening bytes, and no
    // file at all.
    for (const fs::path& path : {dir / "text.wav", truncated, dir / "missing.wav"}) {
        std::string error;
        EXPECT_EQ(AudioClip::Load(path.string(), &error), nullptr) << path;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    // Three values cannot be shared evenly between two channels, and a rate of 0 gives no playing
    // time.
    EXPECT_EQ(AudioClip::Create("bad", {0.0f, 0.0f, 0.0f}, 2, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", {0.0f}, 1, 0), nullptr);
}

// The generated sounds the game ships: they load, are neither silent nor clipped, and the
// music loops last exactly eight beats at 120 beats per minute and join without a jump.
TEST(ShippedSounds, LoadCleanlyAndLoopsAreSixteenBars) {
    const std::string folder = std::string(EGGFIELD_TEST_SOURCE_DIR) + "/assets/audio/";
    const char* names[] = {"music_menu", "music_gameplay", "music_gameover", "beat_tick", "ui_click",
                           "ui_back", "ui_popup_open", "ui_popup_close", "ui_extra", "pop",
                           "pickup", "hatch", "splat", "new_best"};
    // Each name becomes a std::string here, which the joining of the path and the rfind below
    // need.
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        std::string error;
        auto clip = AudioClip::Load(folder + name + ".wav", &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        float peak = 0.0f, largestStep = 0.0f;
        std::vector<float> d(static_cast<std::size_t>(clip->samples()));
        // With one channel, a sample's index is also its frame, so d can be read by time.
        for (std::size_t i = 0; i < d.size(); ++i) d[i] = clip->Sample(i);
        for (std::size_t i = 0; i < d.size(); ++i) {
            peak = std::max(peak, std::abs(d[i]));
            // The largest jump between neighbours is the measure for the loop join below.
            if (i > 0) largestStep = std::max(largestStep, std::abs(d[i] - d[i - 1]));
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_LT(peak, 0.95f);
        if (name.rfind("music_", 0) == 0) {
            // 64 beats of 22050 / 2 = 11025 samples each are 705600 samples, or 32 s.
            EXPECT_EQ(clip->samples(), 16 * 4 * 22050 / 2);  // 16 bars at 120 beats per minute
            if (name != "music_gameover") {
                // When the clip repeats, its last sample is followed by its first, so that step
                // may be no larger than the steps already inside the music.
                EXPECT_LE(std::abs(d[0] - d[clip->samples() - 1]), largestStep);
            }
        } else {
            // One-shots start and end at rest, so they never click.
            EXPECT_LT(std::abs(d[0]), 0.01f);
            EXPECT_LT(std::abs(d[clip->samples() - 1]), 0.01f);
        }
    }
}

} // namespace
} // namespace engine

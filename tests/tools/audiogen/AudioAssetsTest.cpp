/*
 * Checks the shipped sounds in two ways: it runs the generator program and compares its files with
 * them byte for byte, and it measures the length, loudness and peak of the loaded clips. Loudness
 * is a root mean square that can leave out near-silence, so short effects and steady music can be
 * compared in decibels.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/presentation/MetronomeManager.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing sound shows up as a difference.
std::string Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::shared_ptr<engine::AudioClip> Shipped(const std::string& name) {
    return engine::AudioClip::Load(std::string(EGGFIELD_TEST_SOURCE_DIR) + "/assets/audio/" + name + ".wav");
}

// The first pass finds the peak, the second sums the squares. With soundingOnly, samples at or
// below a thousandth of the peak (-60 dB) are left out, so a silent tail does not lower an
// effect's level. If nothing counts, as in an all-zero clip, the result is 0 and not a division by
// zero.
double Rms(const engine::AudioClip& clip, bool soundingOnly) {
    const long n = clip.samples() * clip.channels();
    float peak = 0.0f;
    for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(clip.Sample(static_cast<std::size_t>(i))));
    double sum = 0.0;
    long count = 0;
    for (long i = 0; i < n; ++i)
        if (!soundingOnly || std::fabs(clip.Sample(static_cast<std::size_t>(i))) * 1000.0f > peak) {
            sum += static_cast<double>(clip.Sample(static_cast<std::size_t>(i))) * clip.Sample(static_cast<std::size_t>(i));
            ++count;
        }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// The generator is deterministic and the committed sounds are its output, byte for byte.
TEST(AudioAssetsTest, GeneratorReproducesTheCommittedSounds) {
    const fs::path out = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "audiogen";
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string cmd = std::string("'") + EGGFIELD_AUDIOGEN + "' '" + out.string() + "' > '" + (out / "log.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int files = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (e.path().extension() != ".wav") continue;
        ++files;
        const fs::path shipped = fs::path(EGGFIELD_TEST_SOURCE_DIR) / "assets" / "audio" / e.path().filename();
        EXPECT_TRUE(Bytes(e.path()) == Bytes(shipped)) << e.path().filename() << " differs from the generator's output";
    }
    // Without this count an empty output folder would pass the loop above.
    EXPECT_EQ(files, 14);
}

// Each music track holds at least 16 bars of 4/4 at the beat clock's base tempo (the pitch follows
// the tempo from there), and sits at the loudness of the sound effects without clipping.
TEST(AudioAssetsTest, MusicIsSixteenBarsAtTheEffectsLoudness) {
    // Four beats of 60 / baseBPM seconds: at 120 beats a minute a bar would last 2 s and 16 bars
    // 32 s.
    const double bar = 4.0 * 60.0 / game::MetronomeManager().baseBPM;
    double effects = 0.0;
    const char* effectNames[] = {"beat_tick", "ui_click", "ui_back", "ui_popup_open", "ui_popup_close", "ui_extra",
                                 "pop", "pickup", "hatch", "splat", "new_best"};
    for (const char* name : effectNames) {
        auto clip = Shipped(name);
        ASSERT_NE(clip, nullptr) << name;
        // Each effect adds its share, so the sum ends as the mean level of the list.
        effects += Rms(*clip, true) / std::size(effectNames);
    }
    for (const char* name : {"music_menu", "music_gameplay", "music_gameover"}) {
        auto clip = Shipped(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GE(clip->length(), 16 * bar - 1e-3) << name;
        // The added 1e-6 lifts a length that rounding left a hair under the bar line; otherwise
        // the remainder would be almost a whole bar instead of almost 0.
        EXPECT_NEAR(std::fmod(clip->length() + 1e-6, bar), 0.0, 1e-3) << name << " ends on a bar line, so the loop keeps time";
        // 1 dB either way allows a ratio of about 0.89 to 1.12.
        EXPECT_NEAR(20 * std::log10(Rms(*clip, false) / effects), 0.0, 1.0) << name << ": dB against the effects";
        float peak = 0.0f;
        for (long i = 0; i < clip->samples(); ++i) peak = std::max(peak, std::fabs(clip->Sample(static_cast<std::size_t>(i))));
        EXPECT_LT(peak, 0.99f) << name;
    }
}

}  // namespace

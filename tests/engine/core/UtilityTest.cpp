/*
 * Checks the random, maths, bounds, storage and logging helpers by calling them directly and
 * comparing results with known values, tolerances or a slower reference calculation. Several
 * helpers keep process-wide state: the random seed, the data folder with its loaded preferences,
 * and the hook in the file writer. Tests therefore set the state they need before using it. The
 * storage tests also work in their own temporary directories.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quat.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// The process id keeps two runs at the same time apart. Removing the directory first clears what
// an earlier run with the same id may have left, so callers start with an empty folder.
std::string TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("eggfield-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(RandomTest, FloatRangeReachesBothEndsAndIntRangeExcludesTheTop) {
    Random::InitState(42);
    bool sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        // The integer range is half open: 0, 1 and 2 can come out, 3 cannot. Seeing a 2 shows that
        // excluding the top does not also lose the largest allowed value.
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawTop |= v == 2;
        const float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        // The small margin allows for rounding in the length of a point lying on the sphere's
        // surface.
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(sawTop);
    // An empty integer range gives back its bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    const float a = Random::value();
    Random::InitState(7);
    EXPECT_EQ(a, Random::value());
}

TEST(MathTest, EulerOrderAppliesRollThenPitchThenYaw) {
    // Pitch down 90 then yaw right 90: forward ends pointing straight down either way, but roll
    // applied first keeps the up vector's turn visible.
    const Quaternion q = Quat::Euler(30, 45, 60);
    // Quaternion products act from right to left, so the roll about forward comes first and the
    // yaw about up last.
    const Quaternion manual = Quat::AngleAxis(45, kVectorUp) * Quat::AngleAxis(30, kVectorRight) *
                              Quat::AngleAxis(60, kVectorForward);
    // A dot product of 1 means the same rotation with the same sign. The negated quaternion would
    // turn things alike but give -1 and fail.
    EXPECT_NEAR(glm::dot(q, manual), 1.0f, 1e-5);
    const Vector3 back = Quat::ToEuler(q);
    EXPECT_NEAR(back.x, 30, 1e-3);
    EXPECT_NEAR(back.y, 45, 1e-3);
    EXPECT_NEAR(back.z, 60, 1e-3);
    // Positive yaw turns right, positive pitch looks down.
    const Vector3 yawed = Quat::Euler(0, 90, 0) * kVectorForward;
    EXPECT_NEAR(yawed.x, 1, 1e-5);
    const Vector3 pitched = Quat::Euler(30, 0, 0) * kVectorForward;
    // Looking down by 30 degrees gives y = -sin 30 = -0.5, which is clearly below the limit.
    EXPECT_LT(pitched.y, -0.4f);
    // Angles come back in the positive turn, so -10 reads as 350.
    EXPECT_NEAR(Quat::ToEuler(Quat::Euler(-10, 0, 0)).x, 350, 1e-3);
}

TEST(MathTest, AngleHelpersWrapTheShortWay) {
    // From 350 to 10 the short way crosses the wrap, +20. Exactly half a turn stays +180, one
    // degree more flips to -179, and two whole turns count as no difference.
    struct Case {
        float from, to, delta;
    } cases[] = {{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179}, {720, 0, 0}};
    for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.delta, 1e-4) << c.from << "->" << c.to;
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    // A full step from 9 would land on 12; the result stops at the target instead.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    float v = 0;
    float x = 0;
    // The velocity v lives outside the loop because each call continues from the one before. 600
    // steps of 1/60 make ten seconds, long against the smoothing time of 0.3.
    for (int i = 0; i < 600; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    EXPECT_NEAR(x, 10, 1e-3);
    // The second argument is the full size, so this box runs from -1 to 1 on each axis, and its
    // corner counts as inside.
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    Bounds e = b;
    e.Encapsulate(Vector3(5, 0, 0));
    EXPECT_FLOAT_EQ(e.max().x, 5);
    // The other box spans 3.5 to 4.5 in x. It meets e, which now reaches 5, but not b, which still
    // ends at 1.
    EXPECT_TRUE(e.Intersects(Bounds({4, 0, 0}, {1, 1, 1})));
    EXPECT_FALSE(b.Intersects(Bounds({4, 0, 0}, {1, 1, 1})));
}

// The transformed box must be the very one that transforming each corner by the matrix and
// growing the box by it gives, bit for bit, odd numbers included.
TEST(MathTest, TransformedBoundsAreThoseOfTheTransformedCorners) {
    auto cornerByCorner = [](const Bounds& b, const Matrix4& m) {
        Bounds out;
        // The three low bits of i choose the signs: i = 5, binary 101, takes +x, -y, +z.
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner = b.center + Vector3((i & 1) ? b.extents.x : -b.extents.x, (i & 2) ? b.extents.y : -b.extents.y,
                                                      (i & 4) ? b.extents.z : -b.extents.z);
            // The fourth component is dropped, not divided by, so values in the matrix's bottom
            // row have no effect on p.
            const Vector3 p = Vector3(m * Vector4(corner, 1.0f));
            // The first corner starts the box as a single point, so the default contents of out
            // never mix into the result.
            if (i == 0) {
                out.center = p;
                out.extents = Vector3(0.0f);
            } else {
                out.Encapsulate(p);
            }
        }
        return out;
    };
    // NaN as one value: which NaN an operation on NaNs gives is up to the compiler's operand order.
    auto bits = [](const Bounds& b) {
        // Comparing bit patterns tells -0.0 from 0.0 and lets NaN equal NaN, neither of which
        // float comparison does.
        std::array<std::uint32_t, 6> out{};
        for (int i = 0; i < 3; ++i) {
            out[i] = std::isnan(b.center[i]) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(b.center[i]);
            out[i + 3] = std::isnan(b.extents[i]) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(b.extents[i]);
        }
        return out;
    };
    std::mt19937 random(31);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const float odd[] = {0.0f, -0.0f, 1e-40f, 3e38f, INFINITY, -INFINITY, NAN};
    for (int k = 0; k < 3000; ++k) {
        // The axis has z of at least 0.1, so normalizing never meets a zero vector.
        Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(uniform(-500, 500), uniform(-50, 50), uniform(-500, 500))) *
                    glm::mat4_cast(glm::angleAxis(uniform(-4, 4), glm::normalize(Vector3(uniform(-1, 1), uniform(-1, 1), uniform(0.1f, 1))))) *
                    glm::scale(Matrix4(1.0f), Vector3(uniform(-3, 3), uniform(0.01f, 9), uniform(-3, 3)));
        if (k % 5 == 0) m[random() % 4][random() % 4] = uniform(-10, 10);  // not rigid: shear, projection row
        Bounds b(Vector3(uniform(-20, 20), uniform(-20, 20), uniform(-20, 20)), Vector3(uniform(0, 9), uniform(0, 9), uniform(0, 9)));
        if (k % 7 == 0) (random() % 2 ? b.center : b.extents)[random() % 3] = odd[random() % 7];
        // Row index 0 to 2 keeps the odd value out of the bottom row. When k is a multiple of 77,
        // box and matrix both get one.
        if (k % 11 == 0) m[random() % 4][random() % 3] = odd[random() % 7];
        ASSERT_EQ(bits(b.Transformed(m)), bits(cornerByCorner(b, m))) << "case " << k;
    }
}

TEST(StorageTest, InterruptedAtomicWriteLeavesTheOldFileWhole) {
    const std::string dir = TempDir("atomic");
    const std::string path = dir + "/savedata.json";
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old contents"));
    // The hook is shared by later writes too, so it has to be cleared below before the next write
    // can succeed.
    Files::beforeRename = [](const std::string&) { return false; };  // dies before the rename
    EXPECT_FALSE(Files::WriteAllTextAtomic(path, "new contents that never land"));
    Files::beforeRename = nullptr;
    EXPECT_EQ(Files::ReadAllText(path).value_or(""), "old contents");
    ASSERT_TRUE(Files::WriteAllTextAtomic(path, "new"));
    EXPECT_EQ(Files::ReadAllText(path).value_or(""), "new");
    EXPECT_FALSE(Files::ReadAllText(dir + "/missing").has_value());
}

TEST(StorageTest, PreferencesRoundTripThroughTheirFile) {
    DataFolder::SetPath(TempDir("prefs"));
    // Reloading after the folder changes drops values held from the previous folder.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("check_for_progress"));
    PlayerPrefs::SetInt("check_for_progress", 1);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("LastAdUnixTime", "1700000000");
    PlayerPrefs::Reload();  // read back from disk
    EXPECT_EQ(PlayerPrefs::GetInt("check_for_progress"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("LastAdUnixTime"), "1700000000");
    // This text would parse as a number, so getting -1 shows that the default is returned without
    // conversion.
    EXPECT_EQ(PlayerPrefs::GetInt("LastAdUnixTime", -1), -1) << "a string is not an int";
    PlayerPrefs::DeleteKey("check_for_progress");
    // Reading the file again shows that the deletion was stored and not just made in memory.
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("check_for_progress"));
}

TEST(LogTest, LinesFromOtherThreadsReachTheEventOnTheMainThread) {
    Engine engine;
    testsupport::LogCapture log;
    // Joining first guarantees that the line has been logged, so the empty list below means it is
    // waiting for the main thread's step.
    std::thread([] { Debug::Log("from a worker"); }).join();
    EXPECT_TRUE(log.lines.empty());
    engine.Step(1.0 / 60);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "from a worker");
}

}  // namespace

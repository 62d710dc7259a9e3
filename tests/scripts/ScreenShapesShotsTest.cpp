#include <gtest/gtest.h>

#include "tests/scripts/Picture.h"

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::Picture;

bool Green(const std::array<float, 3>& c) { return c[1] > c[0] + 0.05f && c[1] > c[2] + 0.05f; }

struct Shape {
    int w, h;
    const char* name;
};

// 9:16, 9:20 and 3:4, drawn small on software GL to keep the run short; the layout test covers
// the full sizes headless.
constexpr Shape kShapes[] = {{540, 960, "9x16"}, {540, 1200, "9x20"}, {576, 768, "3x4"}};

fs::path Folder(const Shape& s) { return fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "shapes" / s.name; }

int Play(const Shape& s) {
    const fs::path dir = Folder(s);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                            std::string(EGGFIELD_TEST_BINARY_DIR) + "/app/eggfield' --seed 7 --width " + std::to_string(s.w) +
                            " --height " + std::to_string(s.h) + " --data-dir '" + (dir / "data").string() + "' --script '" +
                            EGGFIELD_TEST_SOURCE_DIR + "/tests/scripts/shapes.script' > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The committed script's screenshots at three shapes: the title stands over the menu's sky, not
// the field; the run shows its field, inside bars of one colour where the screen is not 9:16.
TEST(ScreenShapesShotsTest, TitleOverTheSkyAndTheRunInItsPicture) {
    std::vector<std::future<int>> runs;
    for (const Shape& s : kShapes) runs.push_back(std::async(std::launch::async, Play, s));
    for (std::size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i].get(), 0) << kShapes[i].name;
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Picture menu, run;
        ASSERT_TRUE(menu.Load(Folder(s) / "shape-menu.png"));
        ASSERT_TRUE(run.Load(Folder(s) / "shape-run.png"));
        // The title's band (it hangs 30 to 230 reference units from the top of a 1920-unit screen).
        const float scale = std::min(s.w / 1080.0f, s.h / 1920.0f);
        const float top = 30.0f * scale / static_cast<float>(s.h), bottom = 230.0f * scale / static_cast<float>(s.h);
        EXPECT_FALSE(Green(menu.MeanOf(0.0f, top, 1.0f, bottom))) << "the title stands in the field";
        const float ratio = (static_cast<float>(s.w) / static_cast<float>(s.h)) / 0.5625f;
        const std::array<float, 3> bar{0.16f, 0.22f, 0.2f};
        auto near = [&](const std::array<float, 3>& c) {
            return std::abs(c[0] - bar[0]) < 0.03f && std::abs(c[1] - bar[1]) < 0.03f && std::abs(c[2] - bar[2]) < 0.03f;
        };
        if (ratio < 0.99f) {
            EXPECT_TRUE(near(run.MeanOf(0.3f, 0.995f, 0.7f, 1.0f))) << "a bar under the run's picture";
        } else if (ratio > 1.01f) {
            EXPECT_TRUE(near(run.MeanOf(0.0f, 0.4f, 0.05f, 0.6f))) << "a bar beside the run's picture";
        }
        EXPECT_TRUE(Green(run.MeanOf(0.1f, 0.3f, 0.9f, 0.4f))) << "the field in the run's picture";
    }
}

}  // namespace

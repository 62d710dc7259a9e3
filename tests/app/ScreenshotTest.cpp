#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/scene/DemoScenery.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 270, kHeight = 480;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Pixel at a screen point of the engine (lower-left origin).
    engine::Color At(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, w - 1);
        const int iy = std::clamp(h - 1 - static_cast<int>(y), 0, h - 1);
        const unsigned char* p = &px[(static_cast<std::size_t>(iy) * w + ix) * 4];
        return engine::Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    }
};

bool Load(const fs::path& path, Picture& out) {
    int n = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 4);
    if (!data) return false;
    out.px.assign(data, data + static_cast<std::size_t>(out.w) * out.h * 4);
    stbi_image_free(data);
    return true;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "app" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // Runs the real program offscreen (the GL back end on software GL); returns its exit code.
    int Run(const std::string& args) {
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(EGGFIELD_TEST_BINARY_DIR) +
                                "/app/eggfield' --data-dir '" + (dir / "data").string() + "' " + args + " > '" +
                                (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream f(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    fs::path dir;
};

// The demo scenery through the real program: sky above, ground below, and each shape's colour
// where the camera's geometry puts it.
TEST_F(ProgramTest, ScreenshotShowsTheSceneryWhereTheCameraPutsIt) {
    const fs::path shot = dir / "demo.png";
    ASSERT_EQ(Run("--scene demo --width 270 --height 480 --frames 3 --screenshot '" + shot.string() + "'"), 0) << Output();
    Picture pic;
    ASSERT_TRUE(Load(shot, pic)) << Output();
    ASSERT_EQ(pic.w, kWidth);
    ASSERT_EQ(pic.h, kHeight);

    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < pic.px.size(); i += 4)
        colours.insert(pic.px[i] << 16 | pic.px[i + 1] << 8 | pic.px[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly one colour";

    // Where things stand, from the same scenery built headless at the same screen size.
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Engine engine;
    engine.LoadScene(game::DemoScenery::Build);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screenOf = [&](const char* name) {
        engine::GameObject* go = engine.scene().Find(name);
        EXPECT_NE(go, nullptr) << name;
        return cam->WorldToScreenPoint(go->GetComponent<engine::Renderer>()->bounds().center);
    };

    // The ground's horizon lies where the camera's ray meets y = 0 far away; above it is sky.
    const engine::Color sky = pic.At(kWidth / 2.0f, kHeight - 3.0f);
    EXPECT_NEAR(sky.r, 0.55f, 0.03f);
    EXPECT_NEAR(sky.b, 0.95f, 0.03f);
    for (float x : {5.0f, kWidth - 5.0f}) {
        const engine::Color ground = pic.At(x, 5.0f);
        EXPECT_GT(ground.g, ground.r + 0.1f) << "ground at the bottom corner " << x;
        EXPECT_GT(ground.g, ground.b + 0.1f);
    }
    const engine::Vector3 near = cam->WorldToScreenPoint({0, 0, 60});
    const engine::Color farGround = pic.At(kWidth / 2.0f, near.y - 4.0f);
    EXPECT_GT(farGround.g, farGround.b) << "ground below the horizon";

    struct Expect {
        const char* name;
        int dominant;  // 0 red, 1 green, 2 blue, 3 yellow (red and green over blue)
    };
    for (const Expect& e : {Expect{"RedBox", 0}, Expect{"BlueCylinder", 2}, Expect{"YellowEgg", 3}, Expect{"OrangeCone", 0}}) {
        const engine::Vector3 s = screenOf(e.name);
        ASSERT_GT(s.z, 0.0f);
        const engine::Color c = pic.At(s.x, s.y);
        const float ch[3] = {c.r, c.g, c.b};
        if (e.dominant == 3) {
            EXPECT_GT(c.r, c.b + 0.25f) << e.name;
            EXPECT_GT(c.g, c.b + 0.2f) << e.name;
        } else {
            for (int k = 0; k < 3; ++k) {
                if (k != e.dominant) {
                    EXPECT_GT(ch[e.dominant], ch[k] + 0.15f) << e.name << " channel " << k;
                }
            }
        }
    }
}

TEST_F(ProgramTest, ScriptScreenshotsAndQuit) {
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "# take two pictures, then stop\n0.1 screenshot " << (dir / "a.png").string() << "\n"
                          << "0.2 tap 135 400\n0.3 key escape\n0.4 screenshot " << (dir / "b.png").string() << "\n0.5 quit\n";
    ASSERT_EQ(Run("--scene demo --width 90 --height 160 --script '" + script.string() + "'"), 0) << Output();
    Picture a, b;
    EXPECT_TRUE(Load(dir / "a.png", a));
    EXPECT_TRUE(Load(dir / "b.png", b));
    EXPECT_EQ(a.w, 90);
    EXPECT_EQ(b.h, 160);
}

TEST_F(ProgramTest, BadScriptAndBadFlagsStopWithAMessage) {
    std::ofstream(dir / "bad.txt") << "0.1 jump\n";
    EXPECT_EQ(Run("--headless --script '" + (dir / "bad.txt").string() + "'"), 2);
    EXPECT_NE(Output().find("line 1: unknown command 'jump'"), std::string::npos) << Output();
    EXPECT_EQ(Run("--headless --width nine"), 2);
    EXPECT_EQ(Run("--headless --scene moon"), 2);
}

// A windowed run ends right after the engine goes (the driver's and the window's teardown are
// left to the process's end), with its exit code and all of its output.
TEST_F(ProgramTest, AWindowedRunEndsWithItsExitCodeAndItsOutput) {
    const std::string unwritable = (dir / "missing-folder" / "shot.png").string();
    EXPECT_EQ(Run("--width 90 --height 160 --frames 2 --screenshot '" + unwritable + "'"), 1) << Output();
    const std::string out = Output();
    EXPECT_NE(out.find("[RemoteConfigManager]"), std::string::npos) << out;
    EXPECT_NE(out.find("could not write the screenshot " + unwritable), std::string::npos) << out;
}

// Headless runs the game's own scene without a window and stops by itself.
TEST_F(ProgramTest, HeadlessRunsTheGameSceneForTheFramesAsked) {
    EXPECT_EQ(Run("--headless --frames 30"), 0) << Output();
}

}  // namespace

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// The real program plays tests/scripts/run.script: start, steer, crash, end screen, play-again,
// a second start. Screenshots are written into the build folder.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "scripts" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    int Run(const std::string& args) {
        const std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                std::string(EGGFIELD_TEST_BINARY_DIR) + "/app/eggfield' --seed 7 --data-dir '" +
                                (dir / "data").string() + "' --script '" + EGGFIELD_TEST_SOURCE_DIR +
                                "/tests/scripts/run.script' " + args + " > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream f(dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> out;
        std::ifstream f(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(f, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    void ExpectTheWholeRun() {
        std::vector<std::string> names;
        const nlohmann::json* ended = nullptr;
        const auto events = Events();
        for (const auto& e : events) {
            names.push_back(e["name"]);
            if (e["name"] == "game_ended" && !ended) ended = &e;
        }
        ASSERT_NE(ended, nullptr) << "the run ended on a collision\n" << Output();
        EXPECT_EQ(std::count(names.begin(), names.end(), "game_started"), 2)
            << "started, and started again from the returned start button\n" << Output();
        const auto& p = (*ended)["parameters"];
        ASSERT_TRUE(p.contains("time_survived") && p.contains("score"));
        EXPECT_GT(p["time_survived"].get<double>(), 1.0);
        EXPECT_TRUE(p["score"].is_number_integer());
        const auto start = std::find(names.begin(), names.end(), "game_started");
        const auto end = std::find(names.begin(), names.end(), "game_ended");
        EXPECT_LT(start, end);
    }
    fs::path dir;
};

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const fs::path& path) {
        int n = 0;
        unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + static_cast<std::size_t>(w) * h * 3);
        stbi_image_free(data);
        return true;
    }
    // Mean colour of a box around (x, y) counted from the top-left, as fractions of the size.
    std::array<float, 3> Mean(float fx, float fy) const {
        std::array<float, 3> sum{0, 0, 0};
        int count = 0;
        const int cx = static_cast<int>(fx * w), cy = static_cast<int>(fy * h);
        for (int y = cy - 4; y <= cy + 4; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x) {
                const unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 3];
                for (int k = 0; k < 3; ++k) sum[k] += p[k] / 255.0f;
                ++count;
            }
        for (float& v : sum) v /= static_cast<float>(count);
        return sum;
    }
};

TEST_F(ScriptedRunTest, HeadlessRunFromStartToPlayAgain) {
    ASSERT_EQ(Run("--headless"), 0) << Output();
    ExpectTheWholeRun();
    for (const char* shot : {"run-menu.png", "run-playing.png", "run-end.png", "run-menu-again.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}

// The same script drawn by the GL renderer on software GL: the menu shows its orange start
// button, the run its green field, the end screen the green play-again button in the same place.
TEST_F(ScriptedRunTest, ScreenshotsOfMenuRunAndEndScreen) {
    ASSERT_EQ(Run("--width 540 --height 960"), 0) << Output();
    ExpectTheWholeRun();
    Picture menu, playing, end;
    ASSERT_TRUE(menu.Load(dir / "run-menu.png"));
    ASSERT_TRUE(playing.Load(dir / "run-playing.png"));
    ASSERT_TRUE(end.Load(dir / "run-end.png"));
    const auto button = menu.Mean(0.35f, 0.83f);  // the button face, left of its label
    EXPECT_GT(button[0], 0.85f);
    EXPECT_GT(button[1], 0.45f);
    EXPECT_LT(button[2], 0.3f) << "orange start button";
    const auto again = end.Mean(0.235f, 0.83f);  // the button face, left of its label
    EXPECT_LT(again[0], 0.5f);
    EXPECT_GT(again[1], 0.6f) << "green play-again button";
    const auto field = playing.Mean(0.5f, 0.8f);
    EXPECT_GT(field[1], field[0]);
    EXPECT_GT(field[1], field[2]) << "the run shows the green field";
}

}  // namespace

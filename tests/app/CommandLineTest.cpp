/*
 * Checks how command-line arguments become Options, first by calling the parser directly and then
 * by starting the built program through a shell. The parser tests look at the result, the error
 * text and the frame limit worked out from the options. The program test reads the exit status and
 * the captured output: 2 for a bad value, 1 when the data folder is already locked.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/storage/DataFolder.h"

namespace fs = std::filesystem;
using app::CommandLine;
using app::Options;

namespace {

fs::path TestDir() {
    const fs::path dir = fs::path(EGGFIELD_TEST_BINARY_DIR) / "test-output" / "app-command-line" /
                         ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run could change the result, so the folder starts empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(CommandLineTest, EveryBadValueFailsTheLineWithAMessageNamingItsFlag) {
    const fs::path dir = TestDir();
    std::ofstream(dir / "plain-file") << "x";
    const std::string folder = dir.string(), file = (dir / "plain-file").string();
    // folder and file exist but are of the wrong kind: a folder where a script or picture file is
    // wanted, a file where a folder is wanted.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "abc"}, {"--seconds", "1e8"}, {"--seconds", "-1"}, {"--seconds", "nan"}, {"--seconds", "inf"},
        {"--seconds", "5s"},  {"--seconds", ""},    {"--seed", "abc"},   {"--seed", "-3"},     {"--seed", "99999999999"},
        {"--seed", "12x"},    {"--frames", "1.5"},  {"--frames", "-1"},  {"--frames", "99999999999"},
        {"--width", "8"},     {"--height", "tall"}, {"--script", folder}, {"--script", (dir / "missing").string()},
        {"--scene", "menu"},  {"--data-dir", file}, {"--screenshot", folder}, {"--seconds"}, {"--bogus"},
    };
    for (const auto& args : bad) {
        Options o;
        std::string error;
        // The last two entries have no second word, so args[1] is read only when it is there.
        EXPECT_FALSE(CommandLine::Parse(args, o, error)) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(CommandLineTest, GoodValuesAreTakenAndLongRunsKeepTheirLength) {
    const fs::path dir = TestDir();
    std::ofstream(dir / "run.txt") << "0 quit\n";
    Options o;
    std::string error;
    ASSERT_TRUE(CommandLine::Parse({"--headless", "--seconds", "100000", "--seed", "4294967295", "--width", "270",
                                    "--script", (dir / "run.txt").string(), "--data-dir", (dir / "new").string()},
                                   o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.seeded);
    // The largest 32-bit unsigned value must come through whole; the refused 99999999999 is beyond
    // it.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.width, 270);
    // 100000 s at 60 frames a second is 6000000 frames.
    EXPECT_EQ(CommandLine::HeadlessFrameLimit(o), 6000000) << "a long run is not cut to the default ten seconds";

    Options plain;
    // With neither seconds nor frames given, the limit is 10 s x 60 = 600; a frame count is taken
    // as it stands.
    EXPECT_EQ(CommandLine::HeadlessFrameLimit(plain), 600);
    plain.frames = 3;
    EXPECT_EQ(CommandLine::HeadlessFrameLimit(plain), 3);
}

// The real program: a bad value ends it with status 2 before anything starts, and a second copy
// on a data folder in use says so and stops.
TEST(CommandLineTest, TheProgramRefusesBadValuesAndASecondCopyOnOneDataFolder) {
    const fs::path dir = TestDir();
    auto run = [&](const std::string& args) {
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(EGGFIELD_TEST_BINARY_DIR) +
                                "/app/eggfield' --headless --frames 1 --data-dir '" + (dir / "data").string() + "' " + args +
                                " > '" + (dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream f(dir / "out.txt");
        // -1 marks a command that did not exit normally, and no exit status can equal it.
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(f), {}));
    };
    auto [code, out] = run("--seconds abc");
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("--seconds needs a number"), std::string::npos) << out;

    std::tie(code, out) = run("--script '" + dir.string() + "'");
    EXPECT_EQ(code, 2);
    EXPECT_NE(out.find("not a file"), std::string::npos) << out;

    // This test process stands for the first copy.
    engine::DataFolder::SetPath((dir / "data").string());
    // The lock stays held here while the child runs with good flags, so the folder is the one
    // thing left to refuse.
    ASSERT_TRUE(engine::DataFolder::Lock());
    std::tie(code, out) = run("");
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("another copy of the game is already using the data folder"), std::string::npos) << out;
}

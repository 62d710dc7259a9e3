// Pictures of fixed moments of a seeded run on software GL, and their comparison, to show that a
// change to the engine leaves every pixel as it was:
//   run_pictures write DIR [WIDTH HEIGHT]   the menu, moments of a run and of the menu after
//                                          play-again as DIR/*.png
//   run_pictures compare DIR_A DIR_B        every picture of A against B's; exit 1 on a difference
// The clock is fixed (the clock hands stand still), the seed too; bench/compare-pictures runs both
// sides for two revisions.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameRun.h"

namespace fs = std::filesystem;

namespace {

int Write(const fs::path& dir, int width, int height) {
    fs::create_directories(dir);
    GameRun run(width, height, true);
    if (!run.ok()) {
        std::fprintf(stderr, "run_pictures: %s\n", run.error().c_str());
        return 2;
    }
    bool ok = true;
    run.Frames(60);
    ok &= run.Frame((dir / "menu-1s.png").string());
    run.StartRun(false);  // the menu's own four seconds pass in here
    ok &= run.Frame((dir / "menu-start.png").string());
    const int moments[] = {30, 60, 120, 240, 480, 720, 960, 1440};
    int frame = 1;
    for (int m : moments) {
        run.Frames(m - frame - 1);
        ok &= run.Frame((dir / ("run-" + std::to_string(m) + ".png")).string());
        frame = m;
    }
    // The run ends on a wall ahead (a collider only: nothing of it is drawn), then play-again
    // brings the menu and its picture back.
    ok &= run.EndAndPlayAgain();
    const int again[] = {1, 10, 30, 60, 120, 240};
    frame = 0;
    for (int m : again) {
        run.Frames(m - frame - 1);
        ok &= run.Frame((dir / ("again-" + std::to_string(m) + ".png")).string());
        frame = m;
    }
    if (!ok) std::fprintf(stderr, "run_pictures: a picture could not be written\n");
    return ok ? 0 : 2;
}

struct Picture {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Picture(const fs::path& p) {
        int n = 0;
        px = stbi_load(p.c_str(), &w, &h, &n, 4);
    }
    ~Picture() { stbi_image_free(px); }
};

int Compare(const fs::path& a, const fs::path& b) {
    int pictures = 0, differing = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        const Picture pa(entry.path()), pb(b / entry.path().filename());
        if (!pa.px || !pb.px || pa.w != pb.w || pa.h != pb.h) {
            std::printf("%s: missing or of another size\n", entry.path().filename().c_str());
            ++differing;
            continue;
        }
        long count = 0;
        int worst = 0, x0 = pa.w, y0 = pa.h, x1 = -1, y1 = -1;
        for (int y = 0; y < pa.h; ++y)
            for (int x = 0; x < pa.w; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * pa.w + x) * 4;
                int d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(pa.px[i + c] - pb.px[i + c]));
                if (d == 0) continue;
                ++count;
                worst = std::max(worst, d);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        if (count == 0) {
            std::printf("%s: same\n", entry.path().filename().c_str());
            continue;
        }
        ++differing;
        std::printf("%s: %ld pixels differ (at most %d of 255), rows %d-%d, columns %d-%d from the top left\n",
                    entry.path().filename().c_str(), count, worst, y0, y1, x0, x1);
    }
    std::printf("%d pictures, %d differ\n", pictures, differing);
    return pictures > 0 && differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && (argc == 3 || argc == 5))
        return Write(argv[2], argc == 5 ? std::atoi(argv[3]) : 540, argc == 5 ? std::atoi(argv[4]) : 960);
    if (mode == "compare" && argc == 4) return Compare(argv[2], argv[3]);
    std::fprintf(stderr, "usage: run_pictures write DIR [WIDTH HEIGHT] | compare DIR_A DIR_B\n");
    return 2;
}

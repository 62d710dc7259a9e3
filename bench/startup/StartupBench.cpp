// The real program from exec to the end of its first frame, headless and on software GL, with
// its peak memory; and its peak memory over the start of a run at 1080 x 1920 on GL.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Runs the program with these arguments (and a fresh data folder unless bare), its output discarded.
Outcome RunProgram(std::vector<std::string> args, const char* program = EGGFIELD_PROGRAM) {
    const fs::path data = fs::temp_directory_path() / ("eggfield-startup-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const bool game = std::string(program) == EGGFIELD_PROGRAM;
    args.insert(args.begin(), program);
    if (game) {
        args.push_back("--data-dir");
        args.push_back(data.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    Outcome out;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        out.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    fs::remove_all(data);
    return out;
}

void Report(benchmark::State& state, const std::vector<std::string>& args, const char* program = EGGFIELD_PROGRAM) {
    double peak = 0;
    for (auto _ : state) {
        const Outcome o = RunProgram(args, program);
        if (!o.ok) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(o.seconds);
        peak = std::max(peak, o.peakMegabytes);
    }
    state.counters["peak_MB"] = peak;
}

void BM_StartupHeadless(benchmark::State& state) { Report(state, {"--headless", "--frames", "1"}); }
BENCHMARK(BM_StartupHeadless)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_StartupGL(benchmark::State& state) {
    Report(state, {"--frames", "1", "--width", std::to_string(state.range(0)), "--height", std::to_string(state.range(1))});
}
BENCHMARK(BM_StartupGL)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The floor: SDL, a window and a GL context, one cleared frame, nothing of the game.
void BM_BareWindowGL(benchmark::State& state) {
    Report(state, {std::to_string(state.range(0)), std::to_string(state.range(1))}, BARE_WINDOW_PROGRAM);
}
BENCHMARK(BM_BareWindowGL)->Args({1080, 1920})->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The menu, a start, and ten seconds of run at 1080 x 1920 on GL: the peak memory of a session.
// A fresh player first accepts the consent dialog and the terms (the start button waits for
// them), and touches away the two hints that pause the first run.
void BM_PeakMemoryRunGL(benchmark::State& state) {
    const fs::path script = fs::temp_directory_path() / ("eggfield-startup-" + std::to_string(::getpid()) + ".script");
    {
        std::ofstream f(script);
        f << "0.5 wait ConsentAcceptButton\n1.0 tap-object ConsentAcceptButton\n1.5 wait AcceptButton\n"
             "3.0 tap-object AcceptButton\n4.0 tap-object StartButton\n8.0 tap 540 1400\n10.0 tap 540 1400\n14.0 quit\n";
    }
    Report(state, {"--width", "1080", "--height", "1920", "--seed", "7", "--script", script.string()});
    fs::remove(script);
}
BENCHMARK(BM_PeakMemoryRunGL)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

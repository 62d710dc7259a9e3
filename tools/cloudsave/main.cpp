// The local cloud-save service for play and tests:
//   cloudsave --settings DATA_DIR/settings.json [--port 8470] [--records FILE.sqlite]
// The app id and API key come from the game's settings file ("cloudSave.appId", "cloudSave.apiKey")
// or from CLOUDSAVE_APP_ID / CLOUDSAVE_API_KEY; they are never taken from the command line (where
// every user of the machine could read them) and never printed.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "tools/cloudsave/CloudSaveServer.h"

namespace {

// The handler does no more than set this flag, because very little is allowed inside a signal
// handler. The loop at the end of main polls it and shuts down on the main thread.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

int Usage() {
    std::fprintf(stderr,
                 "usage: cloudsave [--settings FILE] [--port N] [--records FILE]\n"
                 "  the app id and key come from FILE's cloudSave.appId / cloudSave.apiKey\n"
                 "  or from the environment (CLOUDSAVE_APP_ID, CLOUDSAVE_API_KEY)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    cloudsave::CloudSaveServer::Options options;
    options.port = 8470;
    options.recordsPath = "cloudsave-records.sqlite";
    std::string settingsPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Each option takes a value, so a last argument with nothing after it is refused before
        // its name is looked at. This keeps every argv[++i] below in range.
        if (i + 1 >= argc) return Usage();
        if (a == "--settings") settingsPath = argv[++i];
        else if (a == "--port") {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            // "80a" stops at the 'a' and fails the end check; an empty value parses as 0 and fails
            // the range check. 0 is refused here although Options accepts it as any free port.
            if (!end || *end != '\0' || port < 1 || port > 65535) {
                std::fprintf(stderr, "cloudsave: --port needs a number from 1 to 65535\n");
                return 2;
            }
            options.port = static_cast<int>(port);
        }
        else if (a == "--records") options.recordsPath = argv[++i];
        else return Usage();
    }
    if (!settingsPath.empty()) {
        std::ifstream in(settingsPath);
        try {
            // A file that cannot be opened gives a parse error, and a missing section throws from
            // at(), so both end in the catch. A missing key only yields an empty string, which the
            // environment may still fill.
            const nlohmann::json j = nlohmann::json::parse(in);
            const nlohmann::json& c = j.at("cloudSave");
            options.appId = c.value("appId", std::string());
            options.apiKey = c.value("apiKey", std::string());
        } catch (const nlohmann::json::exception&) {
            std::fprintf(stderr, "cloudsave: %s has no readable cloudSave section\n", settingsPath.c_str());
            return 1;
        }
    }
    // Read after the file, so the environment wins. A variable that is set but empty also replaces
    // the file's value, and the check below then stops the start.
    if (const char* app = std::getenv("CLOUDSAVE_APP_ID")) options.appId = app;
    if (const char* key = std::getenv("CLOUDSAVE_API_KEY")) options.apiKey = key;
    if (options.appId.empty() || options.apiKey.empty()) {
        std::fprintf(stderr, "cloudsave: no app id or API key configured\n");
        return Usage();
    }

    cloudsave::CloudSaveServer server(options);
    if (!server.IsOpen()) return 1;
    if (!server.Start()) {
        std::fprintf(stderr, "cloudsave: cannot listen on 127.0.0.1:%d (is another server using it?)\n", options.port);
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("cloudsave: serving %s for app %s, records in %s\n", server.BaseAddress().c_str(),
                options.appId.c_str(), options.recordsPath.c_str());
    // Piped output is usually block-buffered, so without the flush a waiting script might not see
    // this line while the server runs.
    std::fflush(stdout);
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Reached up to about 100 ms after the signal, the length of one sleep.
    server.Stop();
    return 0;
}

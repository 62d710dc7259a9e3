#pragma once
// Shared by the fuzz targets: a failed property stops the run with its reason (libFuzzer then
// keeps the input), and files go to a data folder of the process's own in memory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/DataFolder.h"

namespace fuzz {

[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "property failed: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void Require(bool ok, const char* what, const std::string& detail = {}) {
    if (!ok) Fail(what, detail);
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

// An empty data folder (in /dev/shm when there is one: flushing to disk there costs nothing).
inline const std::string& FreshDataFolder() {
    static const std::string path = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        return (base / ("eggfield-fuzz-" + std::to_string(::getpid()))).string();
    }();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    engine::DataFolder::SetPath(path);
    return path;
}

// Files in the folder whose name starts with prefix.
inline int CountFiles(const std::string& folder, const std::string& prefix) {
    int n = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        n += e.path().filename().string().rfind(prefix, 0) == 0;
    return n;
}

}  // namespace fuzz

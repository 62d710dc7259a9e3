#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::string DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share";
    }
    return (base / "eggfield").string();
}

std::string& Current() {
    static std::string path = DefaultPath();
    return path;
}
}  // namespace

const std::string& DataFolder::Path() {
    std::error_code ec;
    std::filesystem::create_directories(Current(), ec);
    return Current();
}

void DataFolder::SetPath(const std::string& path) {
    Current() = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::string DataFolder::Combine(const std::string& fileName) {
    return (std::filesystem::path(Path()) / fileName).string();
}

}  // namespace engine

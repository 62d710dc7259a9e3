/*
 * Resolves asset paths against one process-wide folder and finds text files by their name without
 * extension. Dir() holds the folder the other functions use, and SetAssetDir replaces it.
 */
#include "engine/storage/Resources.h"

#include <cstdlib>
#include <filesystem>

#include "engine/storage/Files.h"

#ifndef EGGFIELD_ASSET_DIR
#define EGGFIELD_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
std::string& Dir() {
    // The environment is read once, on first use; an empty variable counts as unset.
    static std::string dir = [] {
        const char* env = std::getenv("EGGFIELD_ASSETS");
        return std::string(env && *env ? env : EGGFIELD_ASSET_DIR);
    }();
    return dir;
}
}  // namespace

std::string Resources::AssetDir() { return Dir(); }
void Resources::SetAssetDir(const std::string& dir) { Dir() = dir; }
std::string Resources::AssetPath(const std::string& relative) {
    return (std::filesystem::path(Dir()) / relative).string();
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    // Names never leave the text folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return std::nullopt;
    const std::filesystem::path folder = std::filesystem::path(Dir()) / "text";
    std::error_code ec;
    // A missing folder sets ec and gives an empty walk, hence nullopt. When two files share a
    // stem, the first in the unspecified directory order wins.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().stem() == name) return Files::ReadAllText(entry.path().string());
    }
    return std::nullopt;
}

}  // namespace engine

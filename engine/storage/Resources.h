#pragma once
#include <optional>
#include <string>

namespace engine {

// Text resources by name: "defaultLocalization" finds assets/text/defaultLocalization.<any ext>.
// The asset folder is $EGGFIELD_ASSETS, else the one the build was configured with.
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& name);
    static std::string AssetDir();
    static void SetAssetDir(const std::string& dir);
    // Full path of a file under the asset folder.
    static std::string AssetPath(const std::string& relative);
};

}  // namespace engine

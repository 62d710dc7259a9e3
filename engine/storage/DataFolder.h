#pragma once
#include <string>

namespace engine {

// The persistent data folder: $XDG_DATA_HOME/eggfield (or ~/.local/share/eggfield), unless the
// program was started with --data-dir.
class DataFolder {
public:
    static const std::string& Path();
    static void SetPath(const std::string& path);  // creates it
    static std::string Combine(const std::string& fileName);
};

}  // namespace engine

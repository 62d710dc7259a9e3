#pragma once
#include <string>

namespace engine {

// The persistent data folder: $XDG_DATA_HOME/eggfield (or ~/.local/share/eggfield), unless the
// program was started with --data-dir.
class DataFolder {
public:
    static const std::string& Path();
    // The path as set, without making sure the folder exists: for callers that only compare it.
    static const std::string& CurrentPath();
    static void SetPath(const std::string& path);  // creates it
    static std::string Combine(const std::string& fileName);

    // Takes an exclusive lock on the folder, held until the process ends, so that two copies of
    // the game never write the same files. False when another process holds it (or the folder
    // cannot be opened); error then says why.
    static bool Lock(std::string* error = nullptr);
};

}  // namespace engine

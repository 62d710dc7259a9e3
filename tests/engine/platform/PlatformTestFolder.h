/*
 * Gives tests a scratch directory under the system temp path and turns file names into full path
 * strings.
 */
#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder per test, removed afterwards.
struct PlatformTestFolder {
    std::filesystem::path path;
    explicit PlatformTestFolder(const std::string& name) {
        path = std::filesystem::temp_directory_path() /
               ("eggfield-platform-" + name + "-" + std::to_string(getpid()));
        // Clears leftovers from an earlier run with the same name and process id.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~PlatformTestFolder() { std::filesystem::remove_all(path); }
    std::string Write(const std::string& file, const std::string& text) const {
        const auto p = path / file;
        // The temporary stream closes here, before the path is returned.
        std::ofstream(p) << text;
        return p.string();
    }
    std::string File(const std::string& file) const { return (path / file).string(); }
};

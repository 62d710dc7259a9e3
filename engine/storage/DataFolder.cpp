#include "engine/storage/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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

const std::string& DataFolder::CurrentPath() { return Current(); }

void DataFolder::SetPath(const std::string& path) {
    Current() = path;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
}

std::string DataFolder::Combine(const std::string& fileName) {
    return (std::filesystem::path(Path()) / fileName).string();
}

bool DataFolder::Lock(std::string* error) {
    // The lock lives on the folder's own open file: the kernel lets it go when the process ends,
    // however it ends, and no lock file is left behind.
    const std::string& path = Path();
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "the data folder " + path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (error) {
            *error = e == EWOULDBLOCK ? "another copy of the game is already using the data folder " + path
                                      : "the data folder " + path + " cannot be locked: " + std::strerror(e);
        }
        return false;
    }
    return true;  // fd stays open for the life of the process
}

}  // namespace engine

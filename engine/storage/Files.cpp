/*
 * Reads whole files, replaces them so that a failed write leaves the old content in place, and
 * sets files aside under a free name. WriteAllTextAtomic and KeepAside finish with SyncFolder,
 * since both change names in a folder. Failed file operations come back as false or an empty
 * optional.
 */
#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

bool (*Files::beforeRename)(const std::string&) = nullptr;

namespace {

// A rename is only durable once the folder that holds the name is on disk too.
void SyncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Not reported: the name has already changed by now, and just its durability is in doubt.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// An empty file gives an empty string, which differs from the nullopt of a file that could not be
// read.
std::optional<std::string> Files::ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool Files::WriteAllTextAtomic(const std::string& path, const std::string& text) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // A name of this write's own: two writers never share (and truncate) one temporary file.
    std::string temp = path + ".tmp.XXXXXX";
    // Fills in the X's of temp in place, so temp then holds the real name. The file starts out
    // private to its owner, hence the wider mode set next.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::fchmod(fd, 0644);
    std::size_t written = 0;
    while (written < text.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    // The close comes first in the test, so the descriptor is released even when the flush failed.
    if (::close(fd) != 0 || !synced) {
        ::unlink(temp.c_str());
        return false;
    }
    if (beforeRename && !beforeRename(temp)) return false;
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

bool Files::Delete(const std::string& path) {
    std::error_code ec;
    // Also false when there was no such file.
    return std::filesystem::remove(path, ec);
}

std::optional<std::string> Files::KeepAside(const std::string& path) {
    const std::string base = path + ".unreadable-" + UtcStamp();
    for (int n = 1; n < 1000; ++n) {
        // n = 1 tries the bare name, n = 2 adds "-2", and so on up to "-999".
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        // A hard link never replaces an existing name, so no earlier copy can be lost.
        if (::link(path.c_str(), candidate.c_str()) == 0) {
            ::unlink(path.c_str());
            SyncFolder(candidate);
            return candidate;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return std::nullopt;
        // A file system without hard links: check, then rename.
        if (Exists(candidate)) continue;
        if (std::rename(path.c_str(), candidate.c_str()) != 0) return std::nullopt;
        SyncFolder(candidate);
        return candidate;
    }
    return std::nullopt;
}

}  // namespace engine

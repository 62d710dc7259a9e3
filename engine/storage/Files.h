#pragma once
#include <optional>
#include <string>

namespace engine {

// Whole-file reads and atomic writes: a write goes to a temporary file of its own in the same
// folder, is flushed to disk, then renamed over the target and the folder flushed, so a reader
// sees either the old or the new file, also with two writers at once.
class Files {
public:
    static std::optional<std::string> ReadAllText(const std::string& path);
    static bool WriteAllTextAtomic(const std::string& path, const std::string& text);
    static bool Exists(const std::string& path);
    static bool Delete(const std::string& path);

    // Moves a file that could not be read out of the way before anything overwrites it, to
    // "<path>.unreadable-<UTC time>", with "-2", "-3"... when that name is taken: an earlier copy
    // is never replaced. Returns the new path; nothing when the file could not be moved.
    static std::optional<std::string> KeepAside(const std::string& path);

    // Test hook: called after the temporary file is written and before the rename; returning
    // false abandons the write there (as a crash would).
    static bool (*beforeRename)(const std::string& tempPath);
};

}  // namespace engine

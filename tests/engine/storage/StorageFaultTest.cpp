/*
 * Runs the storage classes against real files in temporary folders: whole-file writes, setting
 * damaged files aside, and preferences that recover from bad content. The rename hook, the data
 * folder path and the loaded preferences are shared by the whole process. Each preferences test
 * therefore points DataFolder at a fresh folder and calls Reload before it reads, and the writer
 * test clears its hook again.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The process id keeps test runs going on side by side apart. Calling this again with the same
// name wipes the earlier folder, which the preferences cases rely on to start empty each time.
std::string TempDir(const std::string& name) {
    auto dir = fs::temp_directory_path() / ("eggfield-storage-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

std::set<std::string> Names(const std::string& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// The hook's lambda captures nothing, so its path and text reach it through these globals.
std::string g_path;
std::string g_innerText;

}  // namespace

// A second writer lands between the first one's flush and its rename (another copy of the game,
// say). Each must finish its own write whole; a shared temporary name would lose one of them.
TEST(FilesTest, TwoWritersAtOnceBothSucceedAndLeaveOneWholeFile) {
    const std::string dir = TempDir("writers");
    g_path = dir + "/savedata.json";
    g_innerText = std::string(50000, 'b');
    Files::beforeRename = [](const std::string&) {
        // Cleared before the inner write, which would otherwise run this same hook and recurse
        // without end.
        Files::beforeRename = nullptr;
        return Files::WriteAllTextAtomic(g_path, g_innerText);
    };
    const std::string outer(1000, 'a');
    const bool outerDone = Files::WriteAllTextAtomic(g_path, outer);
    Files::beforeRename = nullptr;
    EXPECT_TRUE(outerDone);
    // The inner write finishes inside the outer one's hook, so the outer rename comes last: 1000
    // 'a's replace 50000 'b's. The different letters and lengths would expose any mixture.
    EXPECT_EQ(Files::ReadAllText(g_path).value_or(""), outer) << "the later rename wins, whole";
    EXPECT_EQ(Names(dir), (std::set<std::string>{"savedata.json"})) << "a temporary file was left behind";
}

TEST(FilesTest, KeptAsideCopiesNeverReplaceAnEarlierOne) {
    const std::string dir = TempDir("aside");
    const std::string path = dir + "/prefs.json";
    std::set<std::string> kept;
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(Files::WriteAllTextAtomic(path, text));
        const auto aside = Files::KeepAside(path);
        ASSERT_TRUE(aside);
        EXPECT_EQ(Files::ReadAllText(*aside).value_or(""), text);
        EXPECT_NE(fs::path(*aside).filename().string().find("prefs.json.unreadable-"), std::string::npos) << *aside;
        kept.insert(*aside);
        // Keeping aside moves the file rather than copying it, so the next round writes to a free
        // path.
        EXPECT_FALSE(Files::Exists(path));
    }
    // A reused name would collapse in the set and leave fewer than three.
    EXPECT_EQ(kept.size(), 3u);
    EXPECT_FALSE(Files::KeepAside(dir + "/missing.json"));
}

// Files the store cannot read whole: the file is kept aside, one line says so, and the good
// values (if any could be read) survive while the bad ones take their defaults.
TEST(PlayerPrefsTest, AnUnreadableFileIsKeptAsideAndDefaultsUsed) {
    struct Case {
        const char* name;
        std::string text;
        bool keepsGood;
    };
    // The first four texts are rejected whole; 1e400 is too large even for a double. The last
    // three parse, but hold one value that does not fit its type: 99999999999 is above the 32-bit
    // limit of 2147483647, and 1e39 is above the largest float, about 3.4e38. Only that value is
    // lost.
    const std::vector<Case> cases = {
        {"deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}", false},
        {"huge number", R"({"check_for_progress": 0, "v": 1e400})", false},
        {"broken", R"({"check_for_progress": 0, )", false},
        {"not an object", "[1, 2]", false},
        {"int out of range", R"({"check_for_progress": 0, "rating_prompt_seen_1": 99999999999})", true},
        {"float out of range", R"({"check_for_progress": 0, "volume": 1e39})", true},
        {"wrong type", R"({"check_for_progress": 0, "LastAdUnixTime": {"x": 1}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = TempDir("prefs");
        DataFolder::SetPath(dir);
        ASSERT_TRUE(Files::WriteAllTextAtomic(dir + "/prefs.json", c.text));
        PlayerPrefs::Reload();
        // Capture starts after Reload, so the single line expected below has to come from the
        // reads. Four lookups must still report the file once, not once per key.
        testsupport::LogCapture log;
        // The stored 0 differs from the default 1, so the result shows which of them was used.
        EXPECT_EQ(PlayerPrefs::GetInt("check_for_progress", 1), c.keepsGood ? 0 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("rating_prompt_seen_1", 7), 7);
        EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.5f), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetString("LastAdUnixTime", "none"), "none");
        EXPECT_EQ(log.lines.size(), 1u);
        // The original text is kept, whole, beside whatever is written next.
        PlayerPrefs::SetInt("other", 1);
        int copies = 0;
        for (const auto& name : Names(dir)) {
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (name.rfind("prefs.json.unreadable-", 0) != 0) continue;
            ++copies;
            EXPECT_EQ(Files::ReadAllText(dir + "/" + name).value_or(""), c.text);
        }
        EXPECT_EQ(copies, 1);
        // Forces a read of the file written by SetInt, which must hold the surviving values as
        // well as the new one.
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("check_for_progress", 1), c.keepsGood ? 0 : 1) << "good values outlive a restart";
        EXPECT_EQ(PlayerPrefs::GetInt("other"), 1);
    }
}

TEST(PlayerPrefsTest, ANonFiniteFloatIsNotStored) {
    DataFolder::SetPath(TempDir("prefs-float"));
    PlayerPrefs::Reload();
    PlayerPrefs::SetFloat("volume", 0.25f);
    // The infinite value is ignored and the earlier 0.25 stays; 0.25 is exact in binary, so plain
    // equality is enough.
    PlayerPrefs::SetFloat("volume", std::numeric_limits<float>::infinity());
    PlayerPrefs::Reload();
    testsupport::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_TRUE(log.lines.empty()) << "the file was written whole";
}

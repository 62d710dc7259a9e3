// The realtime database: a raw JSON value written at a path reads back equal, and a damaged
// file is kept aside whole before a write replaces it.
#include "engine/core/Engine.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "sdk/database/DatabaseReference.h"
#include "sdk/database/DesktopRealtimeDatabase.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

template <class T>
sdk::Task<T> Await(engine::Engine& engine, sdk::Task<T> t) {
    for (int i = 0; i < 10 && !t.IsCompleted(); ++i) engine.RunFrames(1);
    fuzz::Require(t.IsCompleted(), "the answer came");
    return t;
}

// Null and the empty object remove a value; anything else is stored as it is.
bool Storable(const nlohmann::json& v) { return !v.is_null() && !(v.is_object() && v.empty()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Engine* engine = new engine::Engine();
    const std::string folder = fuzz::FreshDataFolder();
    const std::string text(fuzz::Text(data, size));
    sdk::DesktopRealtimeDatabase db;

    // As a value written through a reference.
    auto board = db.GetReference("leaderboard").Child("entry");
    auto write = Await(*engine, board.SetRawJsonValueAsync(text));
    const auto doc = engine::JsonText::Parse(text);
    fuzz::Require(write.IsCompletedSuccessfully() == doc.has_value(), "a raw value is written exactly when it is JSON");
    if (doc && Storable(*doc)) {
        auto read = Await(*engine, board.GetValueAsync());
        fuzz::Require(read.IsCompletedSuccessfully() && read.Result().Exists(), "a written value is there");
        const auto back = engine::JsonText::Parse(read.Result().GetRawJsonValue());
        fuzz::Require(back && *back == *doc, "what is read back is what was written", read.Result().GetRawJsonValue());
    }

    // As the file itself: a file that cannot be read is kept aside whole, and the write goes ahead
    // on a fresh tree.
    const std::string path = folder + "/" + sdk::DesktopRealtimeDatabase::kFileName;
    engine::Files::WriteAllTextAtomic(path, text);
    auto second = Await(*engine, db.GetReference("other").SetValueAsync(1));
    fuzz::Require(second.IsCompletedSuccessfully(), "a write goes ahead over any file");
    if (!doc) {
        const std::string prefix = std::string(sdk::DesktopRealtimeDatabase::kFileName) + ".unreadable-";
        fuzz::Require(fuzz::CountFiles(folder, prefix) == 1, "a damaged file is kept aside");
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().starts_with(prefix))
                fuzz::Require(engine::Files::ReadAllText(e.path().string()) == text, "the kept copy is whole");
        const auto fresh = engine::JsonText::Parse(engine::Files::ReadAllText(path).value_or(""));
        fuzz::Require(fresh && *fresh == nlohmann::json{{"other", 1}}, "the fresh tree holds only the write");
    }
    return 0;
}

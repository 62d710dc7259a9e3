/*
 * Tests a tree-shaped database reached through path references, in a version that keeps its tree
 * in a file and a fake that holds it in memory. Reads and writes return tasks, which the fixture's
 * Await runs to completion; a read delivers a snapshot whose children come in a defined order. The
 * file is the shared state, so the tests reopen it with a second object and replace it with
 * damaged text under a live one. Failures are as important as results here: bad input, failed
 * writes and vanished databases must leave the data unharmed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "SdkFixture.h"
#include "sdk/database/DatabaseReference.h"
#include "sdk/database/DesktopRealtimeDatabase.h"
#include "sdk/database/FakeRealtimeDatabase.h"

namespace {

class DatabaseTest : public SdkFixture {
protected:
    // Lists the names in the snapshot's own order, so comparing the result checks the sorting too.
    // A child without a text "playerName" makes get throw.
    std::vector<std::string> Names(const sdk::DataSnapshot& s) {
        std::vector<std::string> out;
        for (const auto& child : s.Children()) out.push_back(child.Child("playerName").Value().get<std::string>());
        return out;
    }
};

TEST_F(DatabaseTest, DesktopRoundTripThroughTheFile) {
    std::vector<std::string> keys;
    {
        // The inner scope ends this object before the next one is built, so the later reads depend
        // on what reached the file.
        sdk::DesktopRealtimeDatabase db;
        auto board = db.GetReference("leaderboard");
        // The scores 5, 12, 7 are not in push order, so sorting by score and sorting by key give
        // different lists.
        for (auto [name, score] : {std::pair{"ann", 5}, {"bob", 12}, {"cat", 7}}) {
            auto child = board.Push();
            keys.push_back(child.Key());
            const nlohmann::json entry{{"playerName", name}, {"score", score}};
            EXPECT_TRUE(Await(child.SetRawJsonValueAsync(entry.dump())).IsCompletedSuccessfully());
        }
    }
    EXPECT_EQ(keys[0].size(), 20u);
    EXPECT_LT(keys[0], keys[1]);  // push keys sort in push order
    EXPECT_LT(keys[1], keys[2]);

    sdk::DesktopRealtimeDatabase nextRun;  // reads what the first one wrote
    auto board = nextRun.GetReference("leaderboard");
    auto byScore = Await(board.OrderByChild("score").GetValueAsync());
    ASSERT_TRUE(byScore.IsCompletedSuccessfully());
    EXPECT_EQ(byScore.Result().ChildrenCount(), 3u);
    EXPECT_EQ(Names(byScore.Result()), (std::vector<std::string>{"ann", "cat", "bob"}));
    // Compared after parsing, so spacing and the order of fields in the text do not matter.
    EXPECT_EQ(nlohmann::json::parse(byScore.Result().Children()[2].GetRawJsonValue()),
              (nlohmann::json{{"playerName", "bob"}, {"score", 12}}));
    auto byKey = Await(board.GetValueAsync());
    // Without a sort field the children come by key, and push keys sort in push order, hence ann,
    // bob, cat.
    EXPECT_EQ(Names(byKey.Result()), (std::vector<std::string>{"ann", "bob", "cat"}));

    // Removing the last child removes the emptied parent too.
    for (const auto& k : keys) Await(board.Child(k).RemoveValueAsync());
    auto gone = Await(nextRun.GetReference("leaderboard").GetValueAsync());
    EXPECT_FALSE(gone.Result().Exists());
    // A snapshot of a place with no data gives an empty text, not the word "null".
    EXPECT_EQ(gone.Result().GetRawJsonValue(), "");
}

TEST_F(DatabaseTest, BadInputFailsWithoutDamage) {
    sdk::DesktopRealtimeDatabase db;
    // A path with a forbidden character throws at once, while bad JSON below is reported through
    // the task. Callers have to handle both ways.
    EXPECT_THROW(db.GetReference("leader.board"), std::invalid_argument);
    EXPECT_THROW(db.RootReference().Child("a/$b"), std::invalid_argument);
    // Empty path segments are dropped, so "/a//b/" and "a/b" name the same place.
    EXPECT_EQ(db.GetReference("/a//b/").PathText(), "/a/b");
    EXPECT_TRUE(Await(db.GetReference("a").SetRawJsonValueAsync("{not json")).IsFaulted());

    // This is well-formed JSON, refused for its depth alone: code that walks such a tree
    // recursively could run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(Await(db.GetReference("a").SetRawJsonValueAsync(deep)).IsFaulted());
}

// A damaged file (too deep or a number beyond range counts too) is kept aside before anything
// writes over it, each under a name of its own: the read that finds it fails, a write starts a
// fresh tree.
TEST_F(DatabaseTest, DamagedFileIsKeptAsideAndTheTreeStartsAfresh) {
    // One object meets all three files, so it must notice that the file changed and not go on with
    // a tree it read earlier.
    sdk::DesktopRealtimeDatabase db;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // A text cut off in the middle, one nested too deeply, and one with 1e400, which is above the
    // largest double of about 1.8e308.
    const std::vector<std::string> damaged = {"{\"leaderboard\": ", "{\"leaderboard\": " + deep + "}",
                                              "{\"leaderboard\": {\"k\": {\"score\": 1e400}}}"};
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        WriteFile(sdk::DesktopRealtimeDatabase::kFileName, damaged[i]);
        if (i == 0) {
            auto read = Await(db.GetReference("x").GetValueAsync());
            ASSERT_TRUE(read.IsFaulted());
            EXPECT_NE(read.Error().find("kept as"), std::string::npos) << read.Error();
            // The failed read has already moved the damaged file away, so the next read finds an
            // empty tree and succeeds.
            auto after = Await(db.GetReference("leaderboard").GetValueAsync());
            ASSERT_TRUE(after.IsCompletedSuccessfully());
            EXPECT_FALSE(after.Result().Exists());
        } else {
            ASSERT_TRUE(Await(db.GetReference("x").SetValueAsync(static_cast<int>(i))).IsCompletedSuccessfully());
            // The fresh tree holds the new value and nothing else: {"x": 1} in the second round,
            // {"x": 2} in the third.
            EXPECT_EQ(nlohmann::json::parse(ReadFile(sdk::DesktopRealtimeDatabase::kFileName)),
                      (nlohmann::json{{"x", i}}));
        }
    }
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().starts_with(std::string(sdk::DesktopRealtimeDatabase::kFileName) + ".unreadable-"))
            kept.push_back(ReadFile(e.path().filename().string()));
    // Folder listings come in no fixed order, so both lists are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = damaged;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << "every damaged file kept whole";
}

TEST_F(DatabaseTest, ChildOrderFollowsValueKinds) {
    const nlohmann::json tree = {
        {"s", {{"v", "b"}}}, {"n2", {{"v", 10}}}, {"t", {{"v", true}}}, {"missing", {{"x", 1}}},
        {"n1", {{"v", 2.5}}}, {"f", {{"v", false}}}, {"s0", {{"v", "a"}}}, {"o", {{"v", {{"k", 1}}}}},
    };
    // The third argument names the child whose value decides the order.
    sdk::DataSnapshot snapshot("root", tree, std::string("v"));
    std::vector<std::string> order;
    for (const auto& c : snapshot.Children()) order.push_back(c.Key());
    // Children without the value come first, then false, true, numbers, strings and objects.
    // Numbers compare by value, so 2.5 comes before 10; equal kinds of text compare as text, so
    // "a" comes before "b".
    EXPECT_EQ(order, (std::vector<std::string>{"missing", "f", "t", "n1", "n2", "s0", "s", "o"}));

    sdk::DataSnapshot byKey("root", {{"b", 1}, {"10", 1}, {"9", 1}, {"a", 1}, {"007", 1}});
    order.clear();
    for (const auto& c : byKey.Children()) order.push_back(c.Key());
    // Keys that are whole numbers come first and by value, so 9 precedes 10 although "10" is
    // smaller as text. The leading zeros make "007" count as text, so it follows them.
    EXPECT_EQ(order, (std::vector<std::string>{"9", "10", "007", "a", "b"}));
}

TEST_F(DatabaseTest, FakeAnswersAsScriptedAndAFailedWriteChangesNothing) {
    sdk::FakeRealtimeDatabase db;
    auto ref = db.GetReference("leaderboard").Push();
    db.writeAnswer = sdk::ScriptedAnswer::Failure("permission denied");
    auto failed = Await(ref.SetValueAsync({{"score", 1}}));
    EXPECT_EQ(failed.Error(), "permission denied");
    // The failed write leaves the tree untouched, and since the tree is still null, Push itself
    // stored nothing either. The attempt is recorded all the same.
    EXPECT_TRUE(db.Tree().is_null());
    ASSERT_EQ(db.writes.size(), 1u);
    EXPECT_EQ(db.writes[0].path.front(), "leaderboard");

    db.writeAnswer = sdk::ScriptedAnswer::Success();
    Await(ref.SetValueAsync({{"score", 1}}));
    EXPECT_EQ(db.Tree()["leaderboard"][ref.Key()]["score"], 1);

    db.readAnswer = sdk::ScriptedAnswer::Never();
    auto never = db.GetReference("leaderboard").GetValueAsync();
    Seconds(10);
    EXPECT_FALSE(never.IsCompleted());
}

TEST_F(DatabaseTest, ReferenceOutlivingItsDatabaseFails) {
    sdk::DatabaseReference ref;
    {
        sdk::FakeRealtimeDatabase db;
        ref = db.GetReference("leaderboard");
        EXPECT_TRUE(ref.IsValid());
    }
    EXPECT_FALSE(ref.IsValid());
    // No frame is run here: with the database gone, the returned task has already failed.
    EXPECT_TRUE(ref.SetValueAsync(1).IsFaulted());
    EXPECT_TRUE(ref.GetValueAsync().IsFaulted());
}

}  // namespace

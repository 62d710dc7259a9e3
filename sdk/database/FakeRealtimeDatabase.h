#pragma once
#include <memory>
#include <string>
#include <vector>

#include "sdk/common/ScriptedAnswer.h"
#include "sdk/database/RealtimeDatabase.h"

namespace sdk {

// The realtime database for tests: an in-memory tree; writes and reads answer as scripted (a
// failed write changes nothing) and every write is recorded.
class FakeRealtimeDatabase : public RealtimeDatabase {
public:
    struct WriteCall {
        Path path;
        nlohmann::json value;
    };
    ScriptedAnswer writeAnswer;
    ScriptedAnswer readAnswer;
    std::vector<WriteCall> writes;
    int reads = 0;

    // The tree as it stands.
    nlohmann::json& Tree() { return *tree_; }

    Task<Unit> Write(const Path& path, nlohmann::json value) override;
    Task<nlohmann::json> Read(const Path& path) override;

private:
    std::shared_ptr<nlohmann::json> tree_ = std::make_shared<nlohmann::json>(nullptr);
};

}  // namespace sdk

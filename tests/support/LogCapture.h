/*
 * Collects log messages through a subscription to the engine's log event, so that a test can count
 * them by type or search their text afterwards.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// Records every line of the engine's log-message event while it lives.
class LogCapture {
public:
    struct Line {
        std::string text;
        std::string stack;
        engine::LogType type;
    };
    LogCapture() {
        subscription_ = engine::Debug::logMessageReceived().Subscribe(
            [this](const std::string& t, const std::string& s, engine::LogType k) { lines.push_back({t, s, k}); });
    }
    int Count(engine::LogType type) const {
        int n = 0;
        for (const auto& l : lines) n += l.type == type;
        return n;
    }
    // Looks for the part within single messages, so text spread over two of them is not found.
    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<Line> lines;

private:
    // Declared after lines, so it is destroyed before the list its callback writes to.
    engine::Subscription subscription_;
};

}  // namespace testsupport

#pragma once
#include <exception>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Guarded.h"

namespace engine {

enum class LogType { Log, Warning, Error, Assert, Exception };

// The engine's console and its log-message event. Lines logged on other threads are queued and
// raised on the main thread by FlushThreadQueue, which the frame loop calls.
class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogAssert(const std::string& message);
    static void LogException(const std::exception& e);
    static void LogException(const std::string& message, const std::string& stackTrace);
    static void Write(LogType type, const std::string& message, const std::string& stackTrace);

    // text, stack trace, kind
    static Event<const std::string&, const std::string&, LogType>& logMessageReceived();

    static void SetConsoleEnabled(bool enabled);
    // A rewrite of every line's text before it reaches the console or the log-message event (the
    // game masks identifiers with it); none by default.
    using LineFilter = std::function<std::string(const std::string&)>;
    static void SetLineFilter(LineFilter filter);
    static void MarkMainThread();
    static bool IsMainThread();
    static void FlushThreadQueue();
    static std::string CaptureStackTrace(int skip = 1);
};

}  // namespace engine

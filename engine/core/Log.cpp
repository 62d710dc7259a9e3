/*
 * Sends log lines to the console and to the message event. The public log calls all end in Write,
 * which emits at once on the main thread and queues on any other; FlushThreadQueue later emits the
 * queued lines in the order they arrived. Handlers of the event therefore run on the thread that
 * emits, which is the main one as long as that thread does the flushing.
 */
#include "engine/core/Log.h"

#include <execinfo.h>

#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {

struct Pending {
    LogType type;
    std::string message;
    std::string stack;
};

std::mutex g_mutex;
std::vector<Pending> g_pending;
// Until MarkMainThread is called, the thread that initialised this variable counts as the main
// one.
std::thread::id g_mainThread = std::this_thread::get_id();
bool g_console = true;

// A function-local static is built on first use, so a filter can be set or read even during static
// initialisation.
Debug::LineFilter& Filter() {
    static Debug::LineFilter filter;
    return filter;
}

const char* Prefix(LogType t) {
    switch (t) {
        case LogType::Warning: return "Warning: ";
        case LogType::Error: return "Error: ";
        case LogType::Assert: return "Assert: ";
        case LogType::Exception: return "Exception: ";
        default: return "";
    }
}

void Emit(LogType type, const std::string& text, const std::string& stack) {
    // The filter sees the message only; the stack trace passes through unchanged.
    const std::string message = Filter() ? Filter()(text) : text;
    if (g_console) {
        FILE* out = type == LogType::Log ? stdout : stderr;
        std::fprintf(out, "%s%s\n", Prefix(type), message.c_str());
        // Other kinds of line do not print their stack, but event handlers still receive it.
        if (type == LogType::Exception && !stack.empty()) std::fprintf(out, "%s", stack.c_str());
        std::fflush(out);
    }
    Debug::logMessageReceived().Raise(message, stack, type);
}

}  // namespace

Event<const std::string&, const std::string&, LogType>& Debug::logMessageReceived() {
    static Event<const std::string&, const std::string&, LogType> event;
    return event;
}

void Debug::SetConsoleEnabled(bool enabled) { g_console = enabled; }
void Debug::SetLineFilter(LineFilter filter) { Filter() = std::move(filter); }
void Debug::MarkMainThread() { g_mainThread = std::this_thread::get_id(); }
bool Debug::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void Debug::Write(LogType type, const std::string& message, const std::string& stackTrace) {
    if (!IsMainThread()) {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_pending.push_back({type, message, stackTrace});
        return;
    }
    Emit(type, message, stackTrace);
}

// The lines are swapped out and emitted without the lock, so slow output or handlers do not block
// threads that are logging. Lines queued meanwhile wait for the next flush.
void Debug::FlushThreadQueue() {
    std::vector<Pending> lines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        lines.swap(g_pending);
    }
    for (auto& l : lines) Emit(l.type, l.message, l.stack);
}

void Debug::Log(const std::string& message) { Write(LogType::Log, message, {}); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message, {}); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message, {}); }
void Debug::LogAssert(const std::string& message) { Write(LogType::Assert, message, {}); }
void Debug::LogException(const std::exception& e) { Write(LogType::Exception, e.what(), CaptureStackTrace(2)); }
void Debug::LogException(const std::string& message, const std::string& stackTrace) {
    Write(LogType::Exception, message, stackTrace);
}

namespace detail {
void LogGuardedException(const std::exception& e) {
    // Skipping two frames leaves out the capture function and this one. The trace is taken inside
    // the catch block, after unwinding, so it shows the path to the guarded call.
    Debug::Write(LogType::Exception, e.what(), Debug::CaptureStackTrace(2));
}
void LogGuardedUnknownException() {
    Debug::Write(LogType::Exception, "unknown exception", Debug::CaptureStackTrace(2));
}
}  // namespace detail

std::string Debug::CaptureStackTrace(int skip) {
    // At most 48 frames are kept; a skip count at or beyond the captured number yields an empty
    // string.
    void* frames[48];
    const int n = backtrace(frames, 48);
    char** symbols = backtrace_symbols(frames, n);
    std::string out;
    for (int i = skip; i < n; ++i) {
        out += "  at ";
        // The symbol array is null when its allocation fails; each frame then prints as a question
        // mark.
        out += symbols ? symbols[i] : "?";
        out += '\n';
    }
    // The array and its strings are one allocation, so a single free releases them all.
    std::free(symbols);
    return out;
}

}  // namespace engine

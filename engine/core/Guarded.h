#pragma once
#include <exception>

namespace engine {

namespace detail {
// Defined with the log: an exception line with the stack trace of the throw site's caller.
void LogGuardedException(const std::exception& e);
void LogGuardedUnknownException();
}  // namespace detail

// Runs f; an exception becomes an exception line with a stack trace and execution goes on.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        detail::LogGuardedException(e);
    } catch (...) {
        detail::LogGuardedUnknownException();
    }
}

}  // namespace engine

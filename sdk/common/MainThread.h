#pragma once
#include <functional>

namespace sdk {

// Where service answers are delivered: the engine's main thread, at the start of a frame.
// Safe to call from any thread.
class MainThread {
public:
    // Runs fn at the start of the next frame.
    static void Post(std::function<void()> fn);
    // Runs fn at the start of the first frame at least realSeconds (unscaled) from now.
    static void PostAfter(double realSeconds, std::function<void()> fn);
};

}  // namespace sdk

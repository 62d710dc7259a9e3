/*
 * Runs functions on the engine's main thread, on the next frame or after a delay in real time. A
 * delay is kept by a check that posts itself again until the due time has come.
 */
#include "sdk/common/MainThread.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace sdk {

void MainThread::Post(std::function<void()> fn) { engine::Engine::PostToMainThread(std::move(fn)); }

namespace {

void WaitThenRun(double due, std::shared_ptr<std::function<void()>> fn) {
    // The small tolerance absorbs rounding: with due at 2.0, a frame at 1.9999999995 already runs
    // the function.
    if (engine::Time::unscaledTimeAsDouble() + 1e-9 >= due) {
        (*fn)();
        return;
    }
    // Posted work runs once per frame, so this looks again next frame.
    engine::Engine::PostToMainThread([due, fn] { WaitThenRun(due, fn); });
}

}  // namespace

void MainThread::PostAfter(double realSeconds, std::function<void()> fn) {
    if (realSeconds <= 0) {
        Post(std::move(fn));
        return;
    }
    // Shared so that each repost copies a pointer and not the function with its captures.
    auto shared = std::make_shared<std::function<void()>>(std::move(fn));
    engine::Engine::PostToMainThread(
        [due = engine::Time::unscaledTimeAsDouble() + realSeconds, shared] { WaitThenRun(due, shared); });
}

}  // namespace sdk

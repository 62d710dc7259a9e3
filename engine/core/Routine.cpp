/*
 * Owns coroutine frames and records what each suspended routine waits for. Every awaitable writes
 * its wait kind and the current frame into the routine's state through Suspend, then adds its own
 * detail: a deadline, a condition or another routine.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
void Suspend(Routine::Handle h, RoutineWait wait) {
    RoutineState& s = StateOf(h);
    s.wait = wait;
    s.suspendFrame = Time::frameCount();
}
}  // namespace

bool Routine::await_suspend(Handle awaiting) {
    RoutineState& parent = StateOf(awaiting);
    auto child = parent.owner->scene()->StartRoutine(parent.owner, std::move(*this));
    // Returning false resumes the awaiting routine without recording a wait.
    if (!child || child->done) return false;  // finished within its first step: go on at once
    Suspend(awaiting, RoutineWait::Routine);
    parent.waitingFor = child;
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    // An expired state counts as ended, so a handle may outlive its routine.
    return s && !s->done;
}

bool RoutineHandle::await_suspend(Routine::Handle awaiting) {
    Suspend(awaiting, RoutineWait::Routine);
    StateOf(awaiting).waitingFor = state_;
    return true;
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, RoutineWait::Frame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Scaled);
    // The deadline is absolute: 2 seconds awaited at time 10 end at 12.
    StateOf(h).until = Time::timeAsDouble() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Realtime);
    StateOf(h).until = Time::unscaledTimeAsDouble() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, RoutineWait::Until);
    // The state gets its own copy of the condition, independent of the awaitable.
    StateOf(h).condition = condition;
}

}  // namespace engine

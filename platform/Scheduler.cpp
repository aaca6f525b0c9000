/*
 * Runs delayed calls and coroutine sequences for components from one entry, RunDue: calls first,
 * then sequences. Cancelling or stopping just marks an entry dead, so a running callback may do it
 * without moving the vectors. Dead calls are erased when the call phase ends; dead sequences keep
 * their coroutine frame until FreeStopped or Clear destroys it. A co_await stores its clock, wake
 * time and frame number in the promise, and RunRoutines compares these with Time. RoutineFrames
 * recycles blocks through one free list per size class.
 */
#include "platform/Scheduler.h"

#include <algorithm>
#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TB_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define TB_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define TB_POISON(p, n) ((void)(p), (void)(n))
#define TB_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb {

namespace {
// Accumulated frame times carry rounding errors; without this slack a wait that ends right on a
// frame could slip to the next one. Delayed calls compare without it.
constexpr double kWakeEpsilon = 1e-7;

// Free frames by size class; a free frame's first bytes link to the next one of its class.
// Routines are made and ended on the engine's thread only.
struct FreeFrame {
    FreeFrame* next;
};
// Slot k holds blocks of k * kGrain bytes. The extra slot is for kMaxPooled itself, which has to
// be a multiple of kGrain for its class to stay in range.
std::array<FreeFrame*, RoutineFrames::kMaxPooled / RoutineFrames::kGrain + 1> freeFrames{};
long freshFrames = 0;

// Rounds up to whole grains: were kGrain 64, 64 bytes would give class 1 and 65 bytes class 2.
std::size_t SizeClass(std::size_t size) {
    return (size + RoutineFrames::kGrain - 1) / RoutineFrames::kGrain;
}
}  // namespace

// --- Routine frames ---------------------------------------------------------------------------

void* RoutineFrames::Take(std::size_t size) {
    // Give repeats this test, so it must get the same size that was asked for here, or a block
    // would end up on the wrong side.
    if (size > kMaxPooled) return ::operator new(size);
    const std::size_t k = SizeClass(size);
    if (FreeFrame* f = freeFrames[k]) {
        // Give poisoned all but the link at the front; the whole block must be accessible again
        // before a new frame is built in it.
        TB_UNPOISON(f, k * kGrain);
        freeFrames[k] = f->next;
        return f;
    }
    ++freshFrames;
    // The full class size, not `size`: the block may later serve a larger request of the same
    // class.
    return ::operator new(k* kGrain);
}

void RoutineFrames::Give(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size > kMaxPooled) {
        ::operator delete(frame);
        return;
    }
    const std::size_t k = SizeClass(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[k];
    freeFrames[k] = f;
    // A routine frame read after its end is a fault the sanitizer build should still see.
    TB_POISON(static_cast<char*>(frame) + sizeof(FreeFrame), k * kGrain - sizeof(FreeFrame));
}

long RoutineFrames::FreshFrames() {
    return freshFrames;
}

// --- Routine waits ----------------------------------------------------------------------------

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // The wait suspends even for zero or negative seconds. As waitFrame is the current frame,
    // RunRoutines leaves the sequence alone until a later one.
    clock = Clock::Scaled;
    wakeAt = Time::time + static_cast<double>(w.seconds);
    waitFrame = Time::frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    clock = Clock::Unscaled;
    wakeAt = Time::unscaledTime + static_cast<double>(w.seconds);
    waitFrame = Time::frameCount;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    clock = Clock::Frame;
    // wakeAt keeps its old value here; Clock::Frame never looks at it.
    waitFrame = Time::frameCount;
    return {};
}

// Room for a bout's busiest moment, so starting a call or a sequence then allocates nothing.
Scheduler::Scheduler() {
    calls_.reserve(128);
    routines_.reserve(128);
}

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::RunDue() {
    // Calls go first, so a sequence stopped by a delayed call does not resume in the same frame,
    // and one started by it waits for a later frame.
    RunDelayedCalls();
    RunRoutines();
}

// --- Delayed calls -----------------------------------------------------------------------------

void Scheduler::ScheduleCall(Component* owner, std::string_view name, float delay, float rate,
                             std::function<void()> call) {
    // A negative delay counts as 0. runningCalls_ is copied into waitsForNextPhase, so a call that
    // schedules itself again with delay 0 cannot keep RunDelayedCalls looping.
    calls_.push_back(ScheduledCall{owner, std::string(name), Time::time + std::max(0.0f, delay),
                                   rate, nextCallSeq_++, std::move(call), false, runningCalls_});
}

void Scheduler::CancelCalls(const Component* owner, std::string_view name, bool all) {
    for (auto& c : calls_)
        if (c.owner == owner && (all || c.name == name)) c.dead = true;
}

bool Scheduler::HasCall(const Component* owner, std::string_view name) const {
    // A one-shot call is marked dead before it runs, so it does not count as pending inside its
    // own callback; a repeating one still does.
    for (const auto& c : calls_)
        if (!c.dead && c.owner == owner && (name.empty() || c.name == name)) return true;
    return false;
}

void Scheduler::RunDelayedCalls() {
    runningCalls_ = true;
    // The search starts over after each call, because a callback may add or cancel others. A
    // repeating call catches up within one frame: due at 1.0 with rate 0.5 and the time at 2.2, it
    // fires for 1.0, 1.5 and 2.0 and stays due at 2.5.
    for (;;) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            const auto& c = calls_[i];
            if (c.dead || c.waitsForNextPhase || c.due > Time::time) continue;
            if (best == calls_.size() || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.seq < calls_[best].seq))
                best = i;
        }
        if (best == calls_.size()) break;
        ScheduledCall& due = calls_[best];
        Component* owner = due.owner;
        std::function<void()> call = due.call;  // the vector may grow while it runs
        if (due.rate > 0.0f) {
            // The entry is updated before the call runs, since afterwards `due` may dangle and the
            // callback may have cancelled itself. Adding to the old due time rather than to the
            // current time keeps the rhythm free of drift; the new number queues it behind calls
            // already waiting for the same moment.
            due.due += static_cast<double>(due.rate);
            due.seq = nextCallSeq_++;
        } else {
            due.dead = true;
        }
        Engine::Get().Guarded("delayed call", owner, call);
    }
    runningCalls_ = false;
    // Erased only now, when no index into the vector is in use.
    std::erase_if(calls_, [](const ScheduledCall& c) { return c.dead; });
    for (auto& c : calls_)
        c.waitsForNextPhase = false;
}

// --- Timed sequences ---------------------------------------------------------------------------

RoutineHandle Scheduler::StartRoutine(Component* owner, Routine routine, std::string_view name) {
    // From here on the handle belongs to this function, which must either store it or destroy it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner->gameObject || !owner->gameObject->ActiveInHierarchy() || owner->IsDestroyed()) {
        Log::Debug("ENGINE: sequence '%.*s' of %s not started: object is switched off",
                   static_cast<int>(name.size()), name.data(), owner->TypeName());
        h.destroy();
        return {};
    }
    const long id = nextRoutineId_++;
    routines_.push_back(RunningRoutine{owner, std::string(name), id, h});
    ResumeRoutine(routines_.back());
    return RoutineHandle{id};
}

// Runs a sequence to its next wait and marks it dead when it threw or finished. After the resume
// `r` may dangle, so the entry is looked up again by the copied id. The frame is left for
// FreeStopped, as callers further up may be running inside a sequence themselves.
void Scheduler::ResumeRoutine(RunningRoutine& r) {
    const long id = r.id;
    Routine::Handle h = r.handle;
    Component* owner = r.owner;
    h.resume();  // may start routines and so move `r`
    if (std::exception_ptr error = h.promise().error) {
        h.promise().error = nullptr;
        ReportFault("timed sequence", owner, error);
        for (auto& other : routines_)
            if (other.id == id) other.dead = true;
        return;
    }
    if (h.done()) {
        for (auto& other : routines_)
            if (other.id == id) other.dead = true;
    }
}

void Scheduler::StopRoutine(const Component* owner, RoutineHandle handle) {
    for (auto& r : routines_)
        if (r.owner == owner && r.id == handle.id) r.dead = true;
}

void Scheduler::StopRoutines(const Component* owner, std::string_view name, bool all) {
    for (auto& r : routines_)
        if (r.owner == owner && (all || r.name == name)) r.dead = true;
}

void Scheduler::RunRoutines() {
    // Sequences started during the walk ran up to their first wait already.
    const size_t count = routines_.size();
    // Walks by index, because a resumed sequence may start others and make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        if (routines_[i].dead) continue;
        const auto& p = routines_[i].handle.promise();
        // Limits a sequence to one resume per frame, also when its wait time is already over.
        if (p.waitFrame >= Time::frameCount) continue;
        bool due = false;
        switch (p.clock) {
            case Routine::Clock::Scaled:
                due = Time::time + kWakeEpsilon >= p.wakeAt;
                break;
            case Routine::Clock::Unscaled:
                due = Time::unscaledTime + kWakeEpsilon >= p.wakeAt;
                break;
            case Routine::Clock::Frame:
            case Routine::Clock::None:
                due = true;
                break;
        }
        if (due) ResumeRoutine(routines_[i]);
    }
}

// --- Lifetime ----------------------------------------------------------------------------------

void Scheduler::Forget(const Component* owner) {
    CancelCalls(owner, {}, true);
    StopRoutines(owner, {}, true);
}

void Scheduler::FreeStopped(const GameObject* object) {
    // Frames of stopped sequences may hold pointers into their object: free them before it goes.
    for (auto& r : routines_)
        if (r.dead && r.handle && (!object || (r.owner && r.owner->gameObject == object))) {
            // Emptying the handle prevents a second destroy and lets the erase below pick out the
            // entry. Dead sequences of other objects keep their handle and stay listed.
            r.handle.destroy();
            r.handle = {};
        }
    std::erase_if(routines_, [](const RunningRoutine& r) { return r.dead && !r.handle; });
}

// Destroys live and dead sequences alike. No sequence may be executing at this point: destroying a
// coroutine that is not suspended is undefined.
void Scheduler::Clear() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    calls_.clear();
}

}  // namespace tb

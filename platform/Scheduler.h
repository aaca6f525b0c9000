#pragma once
// Delayed calls and timed sequences of components. Components schedule and stop them from any
// callback; the engine runs what is due once per frame, after the frame steps.
//
// Delayed calls count scaled seconds; the earliest due fires first, ties in scheduling order.
// A call scheduled while delayed calls are running (a delay of 0 included) fires in a later
// frame. Calls keep firing on a switched-off object and die with their component.
// Timed sequences (Routine coroutines) run at once up to their first wait, resume when it is
// over, and stop when stopped, or when their object is switched off or destroyed.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Routine.h"

namespace tb {

class Component;
class GameObject;

class Scheduler {
  public:
    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    // --- Delayed calls ---------------------------------------------------------------------
    // Fires `call` after `delay` scaled seconds, then every `rate` seconds when rate > 0.
    void ScheduleCall(Component* owner, std::string_view name, float delay, float rate,
                      std::function<void()> call);
    // Cancels the owner's pending calls of that name, or all of them.
    void CancelCalls(const Component* owner, std::string_view name, bool all);
    // A pending call of that name (any name when empty).
    bool HasCall(const Component* owner, std::string_view name) const;

    // --- Timed sequences -------------------------------------------------------------------
    RoutineHandle StartRoutine(Component* owner, Routine routine, std::string_view name);
    void StopRoutine(const Component* owner, RoutineHandle handle);
    // Stops the owner's sequences of that name, or all of them.
    void StopRoutines(const Component* owner, std::string_view name, bool all);

    // --- Engine entry points ---------------------------------------------------------------
    // Frame phase 5: due delayed calls, then timed sequences whose wait is over.
    void RunDue();
    // Runs when a component is destroyed: its calls die and its sequences stop.
    void Forget(const Component* owner);
    // Runs when no sequence is executing (end of frame, object destroy): frees the frames of
    // stopped and finished sequences, only those of `object`'s components when given.
    void FreeStopped(const GameObject* object = nullptr);
    // Runs on scene unload: drops every call and sequence.
    void Clear();

  private:
    struct ScheduledCall {
        Component* owner;
        std::string name;
        double due;
        float rate;  // <= 0: once
        long seq;
        std::function<void()> call;
        bool dead = false;
        bool waitsForNextPhase = false;  // scheduled while calls were running
    };
    struct RunningRoutine {
        Component* owner;
        std::string name;
        long id;
        Routine::Handle handle;
        bool dead = false;
    };

    void RunDelayedCalls();
    void RunRoutines();
    void ResumeRoutine(RunningRoutine& r);

    std::vector<ScheduledCall> calls_;
    std::vector<RunningRoutine> routines_;
    bool runningCalls_ = false;
    long nextCallSeq_ = 1;
    long nextRoutineId_ = 1;
};

}  // namespace tb

#pragma once
// Timed sequences as C++20 coroutines.
//
//   Routine Component::Staging() {
//       co_await WaitForSeconds{2.0f};          // game clock (scaled)
//       co_await WaitForSecondsRealtime{0.5f};  // real clock (unscaled)
//       co_await NextFrame{};
//   }
//   StartCoroutine(Staging());
//
// A started routine runs at once up to its first wait. The owning component's engine resumes
// it in the frame's sequence phase; it stops when stopped by handle or name, when its
// component stops all its routines, and when the object is switched off or destroyed.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace tb {

// Where routine frames live. A bout starts sequences all the time (a camera hold, a hit's
// reaction), so a finished routine's frame is kept on a free list by its size and handed to
// the next routine of that size instead of going back to the heap. Frames above kMaxPooled
// bytes come from the heap as usual. The lists only grow to the most routines alive at once.
struct RoutineFrames {
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kMaxPooled = 4096;

    static void* Take(std::size_t size);
    static void Give(void* frame, std::size_t size) noexcept;
    // Frames taken from the heap so far (the pool's misses), for tests and benchmarks.
    static long FreshFrames();
};

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};

class Routine {
  public:
    enum class Clock { None, Scaled, Unscaled, Frame };

    struct promise_type {
        Clock clock = Clock::None;
        double wakeAt = 0.0;  // on the waited clock
        long waitFrame = 0;   // frame in which the wait began; never resumes in that frame
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return RoutineFrames::Take(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFrames::Give(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_;
};

// Names a started routine so it can be stopped. Zero is "none".
struct RoutineHandle {
    long id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace tb

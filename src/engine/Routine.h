#pragma once
// Resumable routines on C++20 coroutines. A routine is a member function that
// returns `Routine` and uses co_await on the waits below:
//
//   engine::Routine Blink() {
//       while (true) {
//           _light->SetActive(!_light->ActiveSelf());
//           co_await engine::Wait::Seconds(0.5f);
//       }
//   }
//   _blinkHandle = StartRoutine(Blink());
//
// Seconds are scaled game time (standing still while the time scale is 0);
// RealSeconds are unscaled. Every wait lasts at least until the next frame.
//
// A routine's frame comes from a free list kept per size (see
// RoutineFrames): a sound's wait or a counter's count that starts in the
// middle of play reuses the frame an earlier one left, instead of asking
// the heap each time.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0.0; // target time for the two timed kinds
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        promise_type() = default; // not an aggregate: see g++ 12's coroutine promise construction
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        RoutineWait wait;
        std::exception_ptr exception;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine to the scheduler.
    Handle Release() {
        Handle h = _handle;
        _handle = nullptr;
        return h;
    }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// The frames kept for reuse, for tests and benchmarks: how many are waiting
// in the free lists and how many came from the heap since the start.
namespace RoutineFrames {
std::size_t Kept();
std::size_t Made();
} // namespace RoutineFrames

// Names a running routine so its owner can stop it. Empty when nothing runs.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace Wait {

struct Awaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

Awaiter NextFrame();
Awaiter Seconds(float seconds);
Awaiter RealSeconds(float seconds);
Awaiter Until(std::function<bool()> condition);
Awaiter While(std::function<bool()> condition);

} // namespace Wait

} // namespace engine

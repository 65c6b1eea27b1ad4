#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine that awaits
// Wait(seconds) (game time: it stands still while the time scale is 0), NextFrame() or EndOfFrame().
// Component::StartRoutine runs it at once up to its first await; the scene resumes it later in the
// routines phase of the frame (or at the end of the frame for EndOfFrame). A routine belongs to its
// component's object and is stopped when that object is deactivated or destroyed. Each coroutine
// frame is destroyed exactly once, by the scheduler (or by ~Routine if it was never started).
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

// Coroutine frames come from a small free-list pool so that routines started every second or so
// (bobbing pauses, protection timers) do not reach the heap once warm.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* p, std::size_t size);

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitRemaining = 0;
        uint64_t waitFrame = 0;  // frame in which the wait began

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { FreeRoutineFrame(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_)
                h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_)
            h_.destroy();
    }

    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

// Awaitables. The frame counter is read by the scheduler when it files the suspended routine.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = kind;
        h.promise().waitRemaining = seconds;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}

// Names a started routine; "none" when default-constructed. Stopping through it is safe at any time.
struct RoutineHandle {
    uint64_t id = 0;
    bool IsNone() const { return id == 0; }
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine

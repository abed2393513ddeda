// Routines: C++20 coroutines that the World resumes after a wait.
//
// A routine runs at once up to its first wait. Once handed to
// Component::startRoutine it is owned by the World and stops when its object
// is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace qe {

class Routine {
  public:
    struct promise_type {
        // What the routine waits for: a game time, a frame, or a condition.
        double wakeTime = 0;
        long wakeFrame = 0;
        std::function<bool()> until;
        bool realTime = false;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

  private:
    Handle handle_;
};

// Awaitables. Each needs the world's clock, read through these functions.
double routineClockNow(bool realTime);
long routineFrameNow();

struct WaitSeconds {
    float seconds;
    bool realTime = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wakeTime = routineClockNow(realTime) + seconds;
        h.promise().realTime = realTime;
        h.promise().wakeFrame = routineFrameNow() + 1;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wakeTime = 0;
        h.promise().wakeFrame = routineFrameNow() + 1;
        h.promise().until = nullptr;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wakeTime = 0;
        h.promise().wakeFrame = routineFrameNow() + 1;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(float s) {
    return {s, false};
}
inline WaitSeconds realSeconds(float s) {
    return {s, true};
}
inline WaitFrame nextFrame() {
    return {};
}
inline WaitUntil until(std::function<bool()> c) {
    return {std::move(c)};
}

}  // namespace qe

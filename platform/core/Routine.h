#pragma once
// Routines: C++20 coroutines that wait on game time.
//
//   rc::Routine transforToBike() {
//       co_await rc::waitSeconds(2);   // two seconds of game time
//       ...
//       co_await rc::nextFrame();      // the next frame's routine pass
//   }
//   startRoutine(transforToBike());
//
// A wait of t seconds started at game time s ends on the first frame whose game time has
// reached s + t (within 1e-6 s). Routines resume in the frame's routine pass, after onFrame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace rc {

class World;
using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        double wakeTime = 0;
        std::int64_t wakeFrame = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }
inline NextFrame nextFrame() { return {}; }

} // namespace rc

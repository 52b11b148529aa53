#pragma once
// Routines: resumable functions that wait across frames, owned by a behaviour.
//
//   Routine Blink::flash(int times) {
//       for (int i = 0; i < times; ++i) {
//           toggle();
//           co_await eng::seconds(0.2f);
//       }
//   }
//   eng::start_routine(*this, flash(3));
//
// A routine is created suspended and runs its first step inside start_routine. It ends when
// it returns, when its behaviour is destroyed, or when the behaviour's object becomes inactive;
// disabling the behaviour does not end it. House rules (see engine/README.md): routines are
// member or free functions taking their arguments by value; no capturing lambdas, no reference
// parameters; co_await only as a statement or a simple initialiser.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Behaviour;
class Scheduler;

// Names a started routine; stays valid (and reads as not running) after the routine ended.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t gen = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
// Coroutine frames come from per-size free lists, so a steady game allocates nothing for them.
void* frame_alloc(size_t size);
void frame_free(void* p, size_t size) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
public:
    struct promise_type {
        Scheduler* sched = nullptr;
        uint32_t record = 0;             // top-level record this frame runs under
        uint32_t gen = 0;                // and its generation
        std::coroutine_handle<> parent;  // the routine awaiting this one, if any
        std::exception_ptr error;
        const char* function = "";  // for error lines

        // The default argument is evaluated inside the coroutine, which names it for error lines.
#if defined(__cpp_lib_source_location)
        promise_type(std::source_location where = std::source_location::current()) : function(where.function_name()) {}
#else
        // clang 14 on libstdc++ has no std::source_location; its builtin gives the bare name.
        // The wrapper is explicit so a coroutine's own const char* argument never binds here.
        struct FunctionName {
            explicit FunctionName(const char* n) : name(n) {}
            const char* name;
        };
        promise_type(FunctionName where = FunctionName(__builtin_FUNCTION())) : function(where.name) {}
#endif

        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        static void* operator new(size_t size) { return detail::frame_alloc(size); }
        static void operator delete(void* p, size_t size) noexcept { detail::frame_free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a child routine: it runs at once; the parent goes on when it ends (at once, if
    // it ended in its first step). An exception of the child is rethrown in the parent.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{h_}; }
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// ---------------------------------------------------------------------------------------------
// Waits. Each completes in a fixed phase of the frame (see engine/README.md).

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Scaled, Real, Until, Op, EndOfFrame, Fixed };
using Predicate = bool (*)(void* self);
// What an until() wait points the scheduler at: its own test, called with itself.
struct UntilBase {
    Predicate test;
};
// Registers the suspended leaf `h` of its record with the scheduler.
void register_wait(Routine::Handle h, WaitKind kind, double amount, void* ctx);
}  // namespace detail

struct WaitAwaiter {
    detail::WaitKind kind;
    double amount = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::register_wait(h, kind, amount, nullptr); }
    void await_resume() const noexcept {}
};

// Resumes at the next frame's routine phase.
inline WaitAwaiter next_frame() { return {detail::WaitKind::NextFrame}; }
// Scaled seconds: stands still while the time scale is 0.
inline WaitAwaiter seconds(double s) { return {detail::WaitKind::Scaled, s}; }
// Real seconds: ignores the time scale.
inline WaitAwaiter real_seconds(double s) { return {detail::WaitKind::Real, s}; }
// After the late hooks of this frame (or the next, when already past them).
inline WaitAwaiter end_of_frame() { return {detail::WaitKind::EndOfFrame}; }
// After the fixed hooks of the next fixed step.
inline WaitAwaiter fixed_step() { return {detail::WaitKind::Fixed}; }

// Resumes at the first routine phase in which pred() is true; first tested at the next one.
template <class F>
struct UntilAwaiter : detail::UntilBase {
    F pred;
    explicit UntilAwaiter(F p) : detail::UntilBase{&UntilAwaiter::run}, pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::register_wait(h, detail::WaitKind::Until, 0, static_cast<detail::UntilBase*>(this));
    }
    void await_resume() const noexcept {}
    static bool run(void* self) {
        return bool(static_cast<UntilAwaiter*>(static_cast<detail::UntilBase*>(self))->pred());
    }
};
template <class F>
UntilAwaiter<F> until(F pred) {
    return UntilAwaiter<F>(std::move(pred));
}

// ---------------------------------------------------------------------------------------------
// Work that finishes later (scene loads, web requests). The engine or the owner completes it;
// routines awaiting it resume at the next routine phase after that.
class AsyncOp {
public:
    AsyncOp() = default;
    AsyncOp(const AsyncOp&) = delete;
    AsyncOp& operator=(const AsyncOp&) = delete;
    virtual ~AsyncOp();

    bool done() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    float progress() const { return done_ ? 1.0f : progress_; }

    void set_progress(float p) { progress_ = p; }
    void complete() { done_ = true; }
    void fail(std::string error) {
        error_ = std::move(error);
        failed_ = true;
        done_ = true;
    }

    struct Awaiter {
        AsyncOp* op;
        bool await_ready() const noexcept { return op->done_; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

private:
    friend class Scheduler;
    Scheduler* sched_ = nullptr;  // set while some routine waits on this op
    int waiters_ = 0;
    bool done_ = false;
    bool failed_ = false;
    float progress_ = 0;
    std::string error_;
};

// fire() resumes every routine waiting on it before it returns. Routines that start waiting
// during fire() wait for the next fire().
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() = default;

    void fire();
    size_t waiting() const { return waiters_.size(); }

    struct Awaiter {
        Signal* signal;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Routine::Handle h) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() noexcept { return Awaiter{this}; }

private:
    struct Waiter {
        Scheduler* sched;
        uint32_t record;
        uint32_t gen;
    };
    std::vector<Waiter> waiters_;
    std::vector<Waiter> firing_;
};

// ---------------------------------------------------------------------------------------------
// Starting and stopping. Starting on an inactive object logs a warning and runs nothing.
RoutineHandle start_routine(Behaviour& owner, Routine routine);
void stop_routine(RoutineHandle handle);
void stop_all_routines(Behaviour& owner);
bool routine_running(RoutineHandle handle);
size_t routine_count(const Behaviour& owner);

// Named timers: the behaviour's method (by described name) after a delay in scaled seconds.
// A delay <= 0 fires at the next timer phase, even at time scale 0. Unknown names log an
// error and schedule nothing (the result is then false).
bool call_later(Behaviour& owner, std::string_view method, float delay);
bool call_repeating(Behaviour& owner, std::string_view method, float first, float interval);
void cancel_calls(Behaviour& owner, std::string_view method);
void cancel_calls(Behaviour& owner);
bool is_pending(const Behaviour& owner);
bool is_pending(const Behaviour& owner, std::string_view method);

}  // namespace eng

#pragma once
// The resumable routine of an authored action: a generator that runs only when its runner steps
// it, and tells the runner after each step what to wait for.
//
//   qs::ActionRoutine Flash::Run(eng::Ref<eng::Object> target) {
//       Show(target);
//       co_yield eng::seconds(0.2);                     // any engine wait, passed through
//       co_yield nullptr;                               // the next frame
//       auto park = std::make_shared<qs::WaitForFinish>();
//       co_yield park;                                  // until the owner finishes all actions
//       if (park->WasInterrupted) Undo(target);
//   }
//
// A forwarding action re-yields what its inner action yields, so an inner park parks both:
//
//   qs::ActionRoutine inner = action->Run(attacker);
//   while (inner.Step()) co_yield inner.Current();
#include <coroutine>
#include <cstddef>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/sched/any_wait.hpp"
#include "engine/sched/routine.hpp"

namespace qs {

// Parks an action until its controller finishes all actions.
class WaitForFinish {
public:
    virtual ~WaitForFinish() = default;
    bool WasInterrupted = false;  // set before the action resumes
};

// Parks until the controller finishes all actions or the other wait completes, whichever is
// first; OtherFinished tells which.
class WaitForFinishOr : public WaitForFinish {
public:
    explicit WaitForFinishOr(eng::AnyWait other) : OtherWaitInstruction(std::move(other)) {}
    eng::AnyWait OtherWaitInstruction;
    bool OtherFinished = false;
};

// What one step of an action's routine asks for.
class ActionWait {
public:
    ActionWait() = default;  // the next frame
    ActionWait(eng::AnyWait w) : wait_(std::move(w)) {}
    ActionWait(std::shared_ptr<WaitForFinish> w) : wait_(std::move(w)) {}

    bool IsNextFrame() const { return std::holds_alternative<std::monostate>(wait_); }
    const eng::AnyWait* EngineWait() const { return std::get_if<eng::AnyWait>(&wait_); }
    // A WaitForFinish or WaitForFinishOr, else null.
    const std::shared_ptr<WaitForFinish>* FinishWait() const {
        return std::get_if<std::shared_ptr<WaitForFinish>>(&wait_);
    }

private:
    std::variant<std::monostate, eng::AnyWait, std::shared_ptr<WaitForFinish>> wait_;
};

class [[nodiscard]] ActionRoutine {
public:
    struct promise_type {
        ActionWait current;
        std::exception_ptr error;
        bool running = false;

        ActionRoutine get_return_object() noexcept {
            return ActionRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            current = ActionWait();
            return {};
        }
        std::suspend_always yield_value(const ActionWait& w) {
            current = w;
            return {};
        }
        template <class W>
        requires std::is_convertible_v<W&&, std::shared_ptr<WaitForFinish>> std::suspend_always yield_value(W&& w) {
            current = ActionWait(std::shared_ptr<WaitForFinish>(std::forward<W>(w)));
            return {};
        }
        template <class W>
        requires(!std::is_convertible_v<W&&, std::shared_ptr<WaitForFinish>> &&
                 !std::is_same_v<std::decay_t<W>, ActionWait> &&
                 std::is_constructible_v<eng::AnyWait, W&&>) std::suspend_always yield_value(W&& w) {
            current = ActionWait(eng::AnyWait(std::forward<W>(w)));
            return {};
        }

        // Frames come from the engine's per-size free lists, so steady play allocates none.
        static void* operator new(size_t size) { return eng::detail::frame_alloc(size); }
        static void operator delete(void* p, size_t size) noexcept { eng::detail::frame_free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    ActionRoutine() = default;
    ActionRoutine(ActionRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    ActionRoutine& operator=(ActionRoutine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ActionRoutine(const ActionRoutine&) = delete;
    ActionRoutine& operator=(const ActionRoutine&) = delete;
    ~ActionRoutine() { reset(); }

    bool Valid() const { return bool(h_); }
    bool Done() const { return !h_ || h_.done(); }
    // Inside its own step (its code called something that wants to step it again).
    bool Running() const { return h_ && h_.promise().running; }

    // Runs the routine up to its next yield: true when it yielded, false when it has ended (now
    // or before). A routine that is running is not resumed again (false). An exception from its
    // code ends it and leaves this call.
    bool Step();
    // What the last step yielded.
    const ActionWait& Current() const { return h_.promise().current; }

private:
    explicit ActionRoutine(Handle h) : h_(h) {}
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

inline bool ActionRoutine::Step() {
    if (!h_ || h_.done() || h_.promise().running) return false;
    promise_type& p = h_.promise();
    p.running = true;
    h_.resume();
    p.running = false;
    if (p.error) std::rethrow_exception(std::exchange(p.error, {}));
    return !h_.done();
}

}  // namespace qs

#pragma once
// One storable wait of any kind, for code that decides what to wait for in one place and waits
// in another (a generator hands its runner the next wait, say).
//
//   eng::AnyWait w = eng::seconds(0.5);   // or next_frame(), until(...), *op, signal, ...
//   co_await w;
//
// Each kind waits exactly like the awaiter it was made from. A default AnyWait waits for the next
// frame. An until() wait keeps its predicate in a std::function; the other kinds hold a value or
// a pointer and copy without allocating. The awaited AnyWait must stay where it is until the wait
// ends, which a local of the awaiting routine (or the temporary of `co_await AnyWait(...)`) does.
#include <functional>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/sched/routine.hpp"
#include "engine/sched/scheduler.hpp"

namespace eng {

class AnyWait {
public:
    using Until = UntilAwaiter<std::function<bool()>>;

    AnyWait() : wait_(next_frame()) {}
    AnyWait(WaitAwaiter w) : wait_(w) {}
    template <class F>
    AnyWait(UntilAwaiter<F> u) : wait_(std::in_place_type<Until>, std::function<bool()>(std::move(u.pred))) {}
    AnyWait(AsyncOp& op) : wait_(AsyncOp::Awaiter{&op}) {}
    AnyWait(AsyncOp::Awaiter a) : wait_(a) {}
    AnyWait(Signal& s) : wait_(Signal::Awaiter{&s}) {}
    AnyWait(Signal::Awaiter a) : wait_(a) {}

    AnyWait(const AnyWait& o) : wait_(o.wait_) {}
    AnyWait(AnyWait&& o) noexcept : wait_(std::move(o.wait_)) {}
    AnyWait& operator=(const AnyWait& o) {
        wait_ = o.wait_;
        return *this;
    }
    AnyWait& operator=(AnyWait&& o) noexcept {
        wait_ = std::move(o.wait_);
        return *this;
    }

    // The plain kinds (next frame, scaled and real seconds, end of frame, fixed step), else none.
    const WaitAwaiter* plain() const { return std::get_if<WaitAwaiter>(&wait_); }
    bool is_until() const { return std::holds_alternative<Until>(wait_); }
    const AsyncOp* op() const {
        const auto* a = std::get_if<AsyncOp::Awaiter>(&wait_);
        return a ? a->op : nullptr;
    }
    const Signal* signal() const {
        const auto* a = std::get_if<Signal::Awaiter>(&wait_);
        return a ? a->signal : nullptr;
    }

    bool await_ready() const noexcept {
        return std::visit([](const auto& w) { return w.await_ready(); }, wait_);
    }
    void await_suspend(Routine::Handle h) {
        std::visit([h](auto& w) { w.await_suspend(h); }, wait_);
    }
    void await_resume() const noexcept {}

private:
    std::variant<WaitAwaiter, Until, AsyncOp::Awaiter, Signal::Awaiter> wait_;
};

// The handle of the routine that awaits it, without suspending: a routine can ask later whether
// it was stopped meanwhile (routine_running(self)), for instance by code it called.
//
//   const eng::RoutineHandle self = co_await eng::this_routine();
struct ThisRoutineAwaiter {
    RoutineHandle self;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        Routine::promise_type& p = h.promise();
        if (p.sched) self = RoutineHandle{p.record, p.sched->record_gen(p.record)};
        return false;  // goes on at once
    }
    RoutineHandle await_resume() const noexcept { return self; }
};
inline ThisRoutineAwaiter this_routine() { return {}; }

}  // namespace eng

// Routines and named timers.
#include "engine/sched/scheduler.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <new>

#include "engine/core/log.hpp"
#include "engine/time/clock.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"
#include "engine/world/world_impl.hpp"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Coroutine frame pool: size classes of 64 bytes up to 4 KiB, cached per thread.

namespace detail {
namespace {

// Coroutine frames, routine records, wait queues and by-name timers are managed here for one
// world. start() takes a frame into a record and runs its first step; each co_await then parks the
// innermost frame in a queue, a signal or an op, and a phase function resumes it from there.
// Records and timers live in growable vectors and are named by index plus generation, so an entry
// left in a queue after its target was freed is recognised and skipped. Calls into routines or
// timer methods can grow these vectors, so references into them must be looked up again
// afterwards.
constexpr size_t kGrain = 64;
// Sizes round up to whole grains: 65 bytes give (65 + 63) / 64 = 2, a 128-byte block. 4097 bytes
// give class 65, which is past the table and goes straight to operator new.
constexpr size_t kClasses = 64;  // up to 4096 bytes

// Each head starts a singly linked list of free blocks of one class. The link is stored in the
// first bytes of the free block itself, so the lists need no memory of their own.
struct FramePool {
    std::array<void*, kClasses> heads{};
    ~FramePool() {
        for (void*& head : heads) {
            while (head) {
                // The link has to be read before the block that holds it is deleted.
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }
};

FramePool& pool() {
    // Being thread local, the lists need no lock; a block joins the list of whichever thread frees
    // it.
    thread_local FramePool p;
    return p;
}

}  // namespace

// Pops a block of the right class if one is free, otherwise allocates the full class size, not
// just the bytes asked for, so that the block can later serve any request of its class.
void* frame_alloc(size_t size) {
    size_t cls = (size + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) return ::operator new(size);
    void*& head = pool().heads[cls - 1];
    if (head) {
        void* p = head;
        head = *static_cast<void**>(p);
        return p;
    }
    return ::operator new(cls* kGrain);
}

// The size must be the one given to frame_alloc: it alone decides whether the block came from a
// class and which list it returns to. Pooled blocks are kept until the thread's pool is destroyed.
void frame_free(void* p, size_t size) noexcept {
    size_t cls = (size + kGrain - 1) / kGrain;
    if (cls == 0 || cls > kClasses) {
        ::operator delete(p);
        return;
    }
    void*& head = pool().heads[cls - 1];
    *static_cast<void**>(p) = head;
    head = p;
}

// Needs a promise whose sched is set, which start() does for a top-level routine and ChildAwaiter
// for a nested one.
void register_wait(Routine::Handle h, WaitKind kind, double amount, void* ctx) {
    Routine::promise_type& p = h.promise();
    if (kind == WaitKind::NextFrame) {
        p.sched->register_next_frame(h);  // the common wait, kept short
        return;
    }
    p.sched->register_wait(h, kind, amount, ctx);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Awaiters

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // A finished child makes its parent the leaf again before control passes to it, so the record
    // points at the frame that is now executing. The child's frame stays suspended here, and the
    // parent can still read its error in await_resume.
    if (p.parent) {
        auto parent = std::coroutine_handle<promise_type>::from_address(p.parent.address());
        if (p.sched) p.sched->set_leaf(p.record, parent);
        return parent;
    }
    // A top-level routine has nobody to continue, so control returns to whoever resumed it; that
    // caller then finds root.done() and frees the record.
    return std::noop_coroutine();
}

// The child runs under its parent's record: copying sched, record and gen lets a wait deep in a
// call chain register for the whole routine. Returning the child's handle starts it in place of
// the parent, without nesting another resume call on the stack.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& cp = child.promise();
    promise_type& pp = parent.promise();
    cp.sched = pp.sched;
    cp.record = pp.record;
    cp.gen = pp.gen;
    cp.parent = parent;
    if (cp.sched) cp.sched->set_leaf(cp.record, child);
    return child;
}

void AsyncOp::Awaiter::await_suspend(Routine::Handle h) const { h.promise().sched->register_op_wait(h, *op); }

AsyncOp::~AsyncOp() {
    // sched_ is set only while routines wait on this op, so an op without waiters skips the search
    // through the records.
    if (sched_) sched_->forget_op(*this);
}

// The signal itself keeps the waiter, and no scheduler queue holds it. The generation is stored
// too, so a routine stopped in the meantime is passed over by the next fire().
void Signal::Awaiter::await_suspend(Routine::Handle h) const {
    Routine::promise_type& p = h.promise();
    p.sched->set_leaf(p.record, h);
    signal->waiters_.push_back(Waiter{p.sched, p.record, p.sched->record_gen(p.record)});
}

void Signal::fire() {
    if (waiters_.empty()) return;
    // Waiters added while firing wait for the next fire; nested fires keep their own list.
    std::vector<Waiter> batch;
    batch.swap(firing_);  // borrow the spare buffer (empty, or capacity-less when nested)
    // After this swap waiters_ holds the empty spare buffer and batch the routines to resume.
    // Routines that await again push into waiters_ without disturbing the loop over batch.
    batch.swap(waiters_);
    for (const Waiter& w : batch) w.sched->resume(w.record, w.gen);
    batch.clear();
    // Hands the larger buffer back as the spare, so repeated fires can reuse its capacity.
    if (firing_.capacity() < batch.capacity()) firing_.swap(batch);
}

// ---------------------------------------------------------------------------------------------
// Scheduler

Scheduler::Scheduler(World& world, const Clock& clock) : world_(world), clock_(clock) {
    // Because slot 0 is never handed out, an index of 0 can mean an empty handle and the end of an
    // owner's list; timers follow the same rule.
    records_.resize(1);  // index 0 means "none"
    records_.reserve(256);
    timers_.resize(1);
    timers_.reserve(256);
    waits_.reserve(256);
    incoming_.reserve(256);
    fixed_.reserve(32);
    fixed_run_.reserve(32);
    eof_.reserve(32);
    eof_run_.reserve(32);
    heap_.reserve(256);
    deferred_.reserve(64);
}

Scheduler::~Scheduler() {
    for (uint32_t r = 1; r < records_.size(); ++r) {
        if (!records_[r].live) continue;
        // Ops that outlive the scheduler must drop their pointer to it, which clear_wait does when
        // the last waiter goes.
        clear_wait(records_[r]);
        Routine::Handle root = records_[r].root;
        records_[r].live = false;
        if (root) root.destroy();
    }
}

// ---- records

uint32_t Scheduler::new_record() {
    uint32_t r;
    if (!free_records_.empty()) {
        r = free_records_.back();
        free_records_.pop_back();
    } else {
        r = uint32_t(records_.size());
        records_.emplace_back();
    }
    Record& rec = records_[r];
    rec.live = true;
    rec.running = false;
    rec.stop_requested = false;
    ++live_;
    return r;
}

// All bookkeeping is finished before the frame is destroyed at the end, because destructors of the
// frame's locals may call back into the scheduler and must find the record already gone. Don't use
// rec after that point, since such calls may grow the vector.
void Scheduler::free_record(uint32_t r) {
    Record& rec = records_[r];
    clear_wait(rec);
    unlink_record(r);
    Routine::Handle root = rec.root;
    rec.root = {};
    rec.leaf = {};
    rec.live = false;
    // Invalidates every handle and queue entry made with the old number; the queues themselves are
    // not searched.
    rec.gen += 1;
    --live_;
    free_records_.push_back(r);
    // Destroying the root frame destroys every child frame it owns.
    if (root) root.destroy();
}

// Pushes the record at the head of its owner's doubly linked list, whose links are record indices.
void Scheduler::link_record(uint32_t r, Behaviour& owner) {
    Record& rec = records_[r];
    rec.owner = &owner;
    rec.prev = 0;
    rec.next = owner.routines_;
    if (owner.routines_) records_[owner.routines_].prev = r;
    owner.routines_ = r;
}

void Scheduler::unlink_record(uint32_t r) {
    Record& rec = records_[r];
    // A record that forget() already detached comes through here again when it is freed, and there
    // is nothing left to undo.
    if (!rec.owner) return;
    if (rec.prev) {
        records_[rec.prev].next = rec.next;
    } else {
        rec.owner->routines_ = rec.next;
    }
    if (rec.next) records_[rec.next].prev = rec.prev;
    rec.owner = nullptr;
    rec.prev = rec.next = 0;
}

void Scheduler::report(uint32_t r, std::exception_ptr error) const {
    const Record& rec = records_[r];
    const char* fn = rec.root ? rec.root.promise().function : "routine";
    // Null once forget() has detached the record; the error is then reported without a type or
    // object.
    const Behaviour* b = rec.owner;
    report_exception(b ? &b->type() : nullptr, fmt::format("routine {}", fn), b ? &b->object() : nullptr, error);
}

RoutineHandle Scheduler::start(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.freed_ || !owner.object().active_in_hierarchy()) {
        Log::warning(fmt::format("routine not started: \"{}\" is inactive", owner.object().path()), &owner.object());
        return {};  // the frame is destroyed with `routine`
    }
    uint32_t r = new_record();
    Record& rec = records_[r];
    rec.root = routine.release();
    rec.leaf = rec.root;
    rec.root.promise().sched = this;
    rec.root.promise().record = r;
    rec.root.promise().gen = rec.gen;
    link_record(r, owner);
    // The handle is built before the first step runs, as that step may start other routines and
    // move the records. If the routine ends within the step, the caller gets a non-empty handle
    // that already reads as not running.
    RoutineHandle handle{r, rec.gen};
    resume(r, rec.gen);
    return handle;
}

void Scheduler::set_leaf(uint32_t record, std::coroutine_handle<Routine::promise_type> leaf) {
    records_[record].leaf = leaf;
}

void Scheduler::resume(uint32_t r, uint32_t gen) {
    DispatchScope scope(world_);
    resume_in_scope(r, gen);
}

void Scheduler::resume_in_scope(uint32_t r, uint32_t gen) {
    // Filters out stale requests: with a record now at generation 5, a resume asked for with
    // generation 4 does nothing.
    if (r >= records_.size() || records_[r].gen != gen || !records_[r].live) return;
    if (records_[r].running) return;  // a routine never resumes itself
    // While this is set, stop() only leaves a request, since destroying a frame that is executing
    // would pull it away from under itself.
    records_[r].running = true;
    Routine::Handle leaf = records_[r].leaf;
    leaf.resume();
    // The record vector may have grown meanwhile; look the record up again.
    records_[r].running = false;
    after_resume(r);
}

// Harmless for an empty, finished or already stopped handle. Unless the routine is running, its
// frame is destroyed before this returns.
void Scheduler::stop(RoutineHandle h) {
    if (!h || h.index >= records_.size()) return;
    Record& rec = records_[h.index];
    if (!rec.live || rec.gen != h.gen) return;
    if (rec.running) {
        rec.stop_requested = true;  // freed once it suspends
        return;
    }
    free_record(h.index);
}

void Scheduler::stop_all(Behaviour& owner) {
    uint32_t r = owner.routines_;
    while (r) {
        // Must be read first, because freeing the record zeroes its links.
        uint32_t next = records_[r].next;
        stop(RoutineHandle{r, records_[r].gen});
        r = next;
    }
}

// A routine that was asked to stop counts as ended at once, even though its frame lives on until
// it next suspends.
bool Scheduler::running(RoutineHandle h) const {
    return h && h.index < records_.size() && records_[h.index].live && records_[h.index].gen == h.gen &&
           !records_[h.index].stop_requested;
}

size_t Scheduler::count(const Behaviour& owner) const {
    size_t n = 0;
    for (uint32_t r = owner.routines_; r; r = records_[r].next)
        if (!records_[r].stop_requested) ++n;
    return n;
}

// Ends everything that points at the owner, so that neither a record nor a timer refers to it
// afterwards.
void Scheduler::forget(Behaviour& owner) {
    stop_all(owner);
    // A running routine stays in the list until it suspends; detach it from its owner now.
    for (uint32_t r = owner.routines_; r;) {
        uint32_t next = records_[r].next;
        unlink_record(r);
        r = next;
    }
    cancel_all(owner);
}

// ---- waits

void Scheduler::register_wait(Routine::Handle leaf, detail::WaitKind kind, double amount, void* ctx) {
    Routine::promise_type& p = leaf.promise();
    Record& rec = records_[p.record];
    rec.leaf = leaf;
    rec.kind = kind;
    rec.ctx = ctx;
    // The generation travels with the entry, so stopping the routine later needs no removal from
    // the queue.
    Wait w{leaf, p.record, rec.gen};
    switch (kind) {
        case detail::WaitKind::Scaled:
            // The due time is absolute: seconds(0.2) at time 10.0 gives 10.2, and the routine
            // resumes in the first routine phase whose time is at least that.
            rec.due = clock_.time_d() + amount;
            incoming_.push_back(w);
            break;
        case detail::WaitKind::Real:
            rec.due = clock_.real_time_d() + amount;
            incoming_.push_back(w);
            break;
        case detail::WaitKind::EndOfFrame: eof_.push_back(w); break;
        case detail::WaitKind::Fixed: fixed_.push_back(w); break;
        // New waits go to incoming_ rather than waits_, so one registered during the routine phase
        // is not looked at until the next one. Until and Op waits come this way too and are polled
        // each phase.
        default: incoming_.push_back(w); break;
    }
}

// The count lets the op know when its last waiter has left; each call here is matched by one
// clear_wait.
void Scheduler::register_op_wait(Routine::Handle leaf, AsyncOp& op) {
    op.sched_ = this;
    ++op.waiters_;
    register_wait(leaf, detail::WaitKind::Op, 0, &op);
}

// Can be called repeatedly: the kind is None after the first call, so an op's count is lowered
// only once per wait.
void Scheduler::clear_wait(Record& r) {
    if (r.kind == detail::WaitKind::Op && r.ctx) {
        auto* op = static_cast<AsyncOp*>(r.ctx);
        if (--op->waiters_ == 0) op->sched_ = nullptr;
    }
    r.kind = detail::WaitKind::None;
    r.ctx = nullptr;
}

void Scheduler::forget_op(AsyncOp& op) {
    // The op is going away under its waiters: they would never resume, so they are stopped.
    for (uint32_t r = 1; r < records_.size(); ++r) {
        Record& rec = records_[r];
        if (!rec.live || rec.kind != detail::WaitKind::Op || rec.ctx != &op) continue;
        // Clearing first gives the record no more link to the op, so freeing it does not touch the
        // op's count again.
        clear_wait(rec);
        stop(RoutineHandle{r, rec.gen});
    }
    op.waiters_ = 0;
    op.sched_ = nullptr;
}

bool Scheduler::wait_complete(const Record& r) const {
    switch (r.kind) {
        case detail::WaitKind::Scaled: return clock_.time_d() >= r.due;
        case detail::WaitKind::Real: return clock_.real_time_d() >= r.due;
        case detail::WaitKind::Until: {
            // The context was stored as an UntilBase pointer and must be read back as exactly that
            // type; test then reaches the full awaiter and its predicate.
            auto* u = static_cast<detail::UntilBase*>(r.ctx);
            return u->test(u);
        }
        case detail::WaitKind::Op: return static_cast<const AsyncOp*>(r.ctx)->done();
        default: return true;
    }
}

// False means either that the wait goes on or that the predicate threw and the routine was freed.
// Callers tell the two apart by comparing the generation.
bool Scheduler::check_wait(uint32_t r) {
    try {
        return wait_complete(records_[r]);
    } catch (...) {
        // A throwing predicate ends its routine like a throw inside it.
        report(r, std::current_exception());
        stop(RoutineHandle{r, records_[r].gen});
        return false;
    }
}

// Completion is tested before the stop request, so an exception from a routine that was also asked
// to stop is still reported. The report comes before free_record, which clears the owner and root
// it reads.
void Scheduler::after_resume(uint32_t r) {
    Record& rec = records_[r];
    if (rec.root.done()) {
        std::exception_ptr error = rec.root.promise().error;
        if (error) report(r, error);
        free_record(r);
    } else if (rec.stop_requested) {
        free_record(r);
    }
}

void Scheduler::run_routines() {
    DispatchScope scope(world_);
    if (waits_.empty()) {
        waits_.swap(incoming_);  // the usual case when every routine waits a frame: no copy
    } else {
        // Older waits stay in front of the newly registered ones.
        waits_.insert(waits_.end(), incoming_.begin(), incoming_.end());
        incoming_.clear();
    }
    const size_t n = waits_.size();
    // Unfinished waits are compacted to the front in order: if the first and third of three go on,
    // they end in slots 0 and 1 and kept is 2. As kept never passes i, no unread entry is
    // overwritten.
    size_t kept = 0;
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        // Records are scattered over the pool; fetch ahead while this one runs.
        if (i + kAhead < n) __builtin_prefetch(&records_[waits_[i + kAhead].record]);
        const Wait w = waits_[i];
        Record* rec = &records_[w.record];
        if (rec->gen != w.gen) continue;  // stopped meanwhile (freeing bumps the generation)
        if (rec->kind != detail::WaitKind::None) {
            if (!check_wait(w.record)) {
                // If the predicate threw, the record was freed and its generation changed, so the
                // entry is dropped here.
                if (records_[w.record].gen == w.gen) waits_[kept++] = w;
                continue;
            }
            rec = &records_[w.record];
            clear_wait(*rec);
        }
        rec->kind = detail::WaitKind::None;
        rec->running = true;  // a waiting routine is never running: it holds one wait at a time
        // The entry remembers the exact frame that suspended, which may be a nested child rather
        // than the root.
        rec->leaf = w.leaf;
        w.leaf.resume();
        rec = &records_[w.record];  // the records may have grown meanwhile
        rec->running = false;
        // Tested here to spare the call for the common routine that merely waits again.
        if (rec->root.done() || rec->stop_requested) after_resume(w.record);
    }
    waits_.resize(kept);
}

// Needs scratch empty on entry, which the clear at the end ensures for the next run. The two
// buffers trade places, so their capacity is reused.
void Scheduler::run_list(std::vector<Wait>& list, std::vector<Wait>& scratch) {
    DispatchScope scope(world_);
    scratch.swap(list);  // waits registered now join the next run
    for (const Wait& w : scratch) {
        if (records_[w.record].gen != w.gen) continue;
        // The wait is over by reaching this phase, with no condition to test, and the record must
        // not keep its kind into the routine's next wait.
        clear_wait(records_[w.record]);
        resume_in_scope(w.record, w.gen);
    }
    scratch.clear();
}

void Scheduler::run_fixed_waits() { run_list(fixed_, fixed_run_); }
void Scheduler::run_end_of_frame() { run_list(eof_, eof_run_); }

// ---- timers

uint32_t Scheduler::new_timer() {
    uint32_t t;
    if (!free_timers_.empty()) {
        t = free_timers_.back();
        free_timers_.pop_back();
    } else {
        t = uint32_t(timers_.size());
        timers_.emplace_back();
    }
    timers_[t].live = true;
    ++timers_live_;
    return t;
}

// Unlinks the timer but leaves its heap entry in place; the bumped generation makes run_timers
// discard that entry when it surfaces. A timer already freed is ignored.
void Scheduler::free_timer(uint32_t t) {
    Timer& tm = timers_[t];
    if (!tm.live) return;
    Behaviour* owner = tm.owner;
    if (tm.prev) {
        timers_[tm.prev].next = tm.next;
    } else if (owner) {
        owner->timers_ = tm.next;
    }
    if (tm.next) timers_[tm.next].prev = tm.prev;
    tm.owner = nullptr;
    tm.prev = tm.next = 0;
    tm.live = false;
    tm.gen += 1;
    --timers_live_;
    free_timers_.push_back(t);
}

// Scheduling logs an unknown name, while cancelling and asking pass false and stay quiet.
const MethodInfo* Scheduler::resolve(const Behaviour& owner, std::string_view method, bool log) const {
    const MethodInfo* m = owner.type().find_method(method);
    if (!m && log)
        Log::error(
            fmt::format("{} has no method \"{}\" to call by name; nothing scheduled", owner.type().qualified, method),
            &owner.object());
    return m;
}

bool Scheduler::call(Behaviour& owner, std::string_view method, double first, double interval, bool repeating) {
    if (owner.freed_) return false;
    const MethodInfo* m = resolve(owner, method, true);
    if (!m) return false;
    uint32_t t = new_timer();
    Timer& tm = timers_[t];
    tm.owner = &owner;
    tm.method = m;
    // Negative delays count as 0: a delay of -1 at time 5 is due at 5.
    tm.due = clock_.time_d() + std::max(0.0, first);
    tm.interval = interval;
    tm.repeating = repeating;
    // Rises with every scheduled call, which lets run_timers tell calls made during its phase from
    // earlier ones.
    tm.seq = timer_seq_++;
    tm.prev = 0;
    tm.next = owner.timers_;
    if (owner.timers_) timers_[owner.timers_].prev = t;
    owner.timers_ = t;
    heap_.push_back(HeapItem{tm.due, tm.seq, t, tm.gen});
    // The ordering has to keep the earliest due time in front, because run_timers stops at the
    // first front entry that is not yet due.
    std::push_heap(heap_.begin(), heap_.end(), later);
    return true;
}

void Scheduler::cancel(Behaviour& owner, std::string_view method) {
    const MethodInfo* m = resolve(owner, method, false);
    if (!m) return;
    for (uint32_t t = owner.timers_; t;) {
        // free_timer zeroes the link, so it is saved beforehand.
        uint32_t next = timers_[t].next;
        if (timers_[t].method == m) free_timer(t);
        t = next;
    }
}

void Scheduler::cancel_all(Behaviour& owner) {
    while (owner.timers_) free_timer(owner.timers_);
}

bool Scheduler::pending(const Behaviour& owner) const { return owner.timers_ != 0; }

bool Scheduler::pending(const Behaviour& owner, std::string_view method) const {
    const MethodInfo* m = resolve(owner, method, false);
    if (!m) return false;
    for (uint32_t t = owner.timers_; t; t = timers_[t].next)
        if (timers_[t].method == m) return true;
    return false;
}

void Scheduler::run_timers() {
    DispatchScope scope(world_);
    const double now = clock_.time_d();
    // Calls numbered from here on were scheduled by methods fired in this phase. Without this
    // mark, a method that reschedules itself with delay 0 would keep the loop going forever.
    const uint64_t phase_seq = timer_seq_;
    deferred_.clear();
    while (!heap_.empty() && heap_.front().due <= now) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        HeapItem item = heap_.back();
        heap_.pop_back();
        Timer* tm = &timers_[item.timer];
        // Covers a slot that was reused as well: it is live again, but under a newer generation.
        if (!tm->live || tm->gen != item.gen) continue;  // cancelled
        if (item.seq >= phase_seq) {
            deferred_.push_back(item);  // scheduled during this phase: next phase
            continue;
        }
        Behaviour* owner = tm->owner;
        const MethodInfo* m = tm->method;
        if (owner->destroying() || owner->object().destroying()) {
            free_timer(item.timer);  // its component goes at the end of this frame
            continue;
        }
        if (tm->repeating) {
            // At most one firing per entry per phase, even when it fell behind.
            tm->due = item.due + std::max(tm->interval, 0.0);
            // Held back until the loop ends, so a timer that is behind cannot fire again now. Due
            // at 1.0 with interval 0.5 and the time at 3.2, it fires once and becomes due at 1.5,
            // then catches up one firing per phase. It keeps its old seq, so the next phase
            // accepts it.
            deferred_.push_back(HeapItem{tm->due, item.seq, item.timer, item.gen});
        } else {
            // Freed before the call, so inside the method the timer no longer counts as pending
            // and the method may schedule itself again.
            free_timer(item.timer);
        }
        try {
            m->invoke(static_cast<Component*>(owner), Value{});
        } catch (...) {
            // The exception ends only this call; a repeating timer is already in deferred_ and
            // fires again.
            report_exception(&owner->type(), m->name, &owner->object(), std::current_exception());
        }
    }
    for (const HeapItem& item : deferred_) {
        const Timer& tm = timers_[item.timer];
        // Drops timers that were cancelled by a method called after they were deferred, including
        // a repeating one that cancelled itself.
        if (!tm.live || tm.gen != item.gen) continue;
        heap_.push_back(item);
        std::push_heap(heap_.begin(), heap_.end(), later);
    }
    deferred_.clear();
}

// ---------------------------------------------------------------------------------------------
// Free functions

RoutineHandle start_routine(Behaviour& owner, Routine routine) {
    return owner.world().scheduler().start(owner, std::move(routine));
}

void stop_routine(RoutineHandle handle) {
    // A handle names no owner, so the world comes from the current engine; without an engine the
    // call does nothing.
    if (Engine* e = Engine::current_or_null()) e->world().scheduler().stop(handle);
}

void stop_all_routines(Behaviour& owner) { owner.world().scheduler().stop_all(owner); }

bool routine_running(RoutineHandle handle) {
    Engine* e = Engine::current_or_null();
    return e && e->world().scheduler().running(handle);
}

size_t routine_count(const Behaviour& owner) { return owner.world().scheduler().count(owner); }

bool call_later(Behaviour& owner, std::string_view method, float delay) {
    return owner.world().scheduler().call(owner, method, delay, 0, false);
}

bool call_repeating(Behaviour& owner, std::string_view method, float first, float interval) {
    return owner.world().scheduler().call(owner, method, first, interval, true);
}

void cancel_calls(Behaviour& owner, std::string_view method) { owner.world().scheduler().cancel(owner, method); }
void cancel_calls(Behaviour& owner) { owner.world().scheduler().cancel_all(owner); }
bool is_pending(const Behaviour& owner) { return owner.world().scheduler().pending(owner); }
bool is_pending(const Behaviour& owner, std::string_view method) {
    return owner.world().scheduler().pending(owner, method);
}

}  // namespace eng

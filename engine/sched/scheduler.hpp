#pragma once
// The per-world scheduler of routines and named timers. Game code uses the free functions of
// routine.hpp; the world drives the phases from Engine::frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/sched/routine.hpp"

namespace eng {

class Behaviour;
class Clock;
class World;
struct MethodInfo;

class Scheduler {
public:
    Scheduler(World& world, const Clock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- routines
    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stop_all(Behaviour& owner);
    bool running(RoutineHandle handle) const;
    size_t count(const Behaviour& owner) const;

    // ---- named timers
    bool call(Behaviour& owner, std::string_view method, double first, double interval, bool repeating);
    void cancel(Behaviour& owner, std::string_view method);
    void cancel_all(Behaviour& owner);
    bool pending(const Behaviour& owner) const;
    bool pending(const Behaviour& owner, std::string_view method) const;

    // A behaviour going away: its routine frames are destroyed and its timers cancelled.
    void forget(Behaviour& owner);

    // ---- phases (Engine::frame)
    void run_fixed_waits();   // step 4, after each fixed step's hooks
    void run_timers();        // step 6
    void run_routines();      // step 7
    void run_end_of_frame();  // step 11

    // ---- awaiter side
    void register_wait(Routine::Handle leaf, detail::WaitKind kind, double amount, void* ctx);
    // The common wait touches only the ticket list: a record whose kind is None is due at the
    // next routine phase, and the ticket carries the frame to resume.
    void register_next_frame(Routine::Handle leaf) {
        const Routine::promise_type& p = leaf.promise();
        incoming_.push_back(Wait{leaf, p.record, p.gen});
    }
    void register_op_wait(Routine::Handle leaf, AsyncOp& op);
    void set_leaf(uint32_t record, std::coroutine_handle<Routine::promise_type> leaf);
    // Resumes a record's leaf; frees the record when it ended or was stopped meanwhile.
    void resume(uint32_t record, uint32_t gen);
    void resume_in_scope(uint32_t record, uint32_t gen);  // the caller holds a DispatchScope
    uint32_t record_gen(uint32_t record) const { return records_[record].gen; }
    void forget_op(AsyncOp& op);

    size_t live_routines() const { return live_; }
    size_t pending_timers() const { return timers_live_; }

private:
    // A routine waits for one thing at a time, so the wait lives in its record and the phase
    // lists hold only tickets: the lists stay small and a resume touches one record.
    struct alignas(64) Record {
        Routine::Handle root;
        Routine::Handle leaf;
        Behaviour* owner = nullptr;
        double due = 0;       // Scaled, Real
        void* ctx = nullptr;  // Until (a detail::UntilBase), Op (an AsyncOp)
        uint32_t gen = 1;
        uint32_t prev = 0, next = 0;  // the owner's list
        detail::WaitKind kind = detail::WaitKind::None;
        bool live = false;
        bool running = false;
        bool stop_requested = false;
    };
    struct Wait {
        Routine::Handle leaf;
        uint32_t record, gen;
    };
    struct Timer {
        Behaviour* owner = nullptr;
        const MethodInfo* method = nullptr;
        double due = 0, interval = 0;
        uint64_t seq = 0;
        uint32_t gen = 1;
        uint32_t prev = 0, next = 0;  // the owner's list
        bool repeating = false;
        bool live = false;
    };
    struct HeapItem {
        double due;
        uint64_t seq;
        uint32_t timer, gen;
    };
    static bool later(const HeapItem& a, const HeapItem& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

    uint32_t new_record();
    void free_record(uint32_t r);
    void link_record(uint32_t r, Behaviour& owner);
    void unlink_record(uint32_t r);
    void report(uint32_t r, std::exception_ptr error) const;
    bool wait_complete(const Record& r) const;
    bool check_wait(uint32_t r);    // wait_complete, with a throwing predicate ending the routine
    void after_resume(uint32_t r);  // frees the record when it ended or was stopped
    void clear_wait(Record& r);
    void run_list(std::vector<Wait>& list, std::vector<Wait>& scratch);

    uint32_t new_timer();
    void free_timer(uint32_t t);
    const MethodInfo* resolve(const Behaviour& owner, std::string_view method, bool log) const;

    World& world_;
    const Clock& clock_;

    std::vector<Record> records_;
    std::vector<uint32_t> free_records_;
    size_t live_ = 0;

    std::vector<Wait> waits_;     // step 7, in wait order
    std::vector<Wait> incoming_;  // registered since step 7 last began
    std::vector<Wait> fixed_, fixed_run_;
    std::vector<Wait> eof_, eof_run_;

    std::vector<Timer> timers_;
    std::vector<uint32_t> free_timers_;
    std::vector<HeapItem> heap_;
    std::vector<HeapItem> deferred_;
    uint64_t timer_seq_ = 0;
    size_t timers_live_ = 0;
};

}  // namespace eng

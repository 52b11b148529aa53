// The social job queue over small scripted jobs: order, finishing, critical batches and failures,
// each batch's own handler, handlers that queue, and jobs that throw.
#include "social/network/social_media_job_queue.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testkit/sim.hpp"

namespace {

using qs::SocialMediaJobQueue;

// Done by its n-th Update (0: only when Finish is called), and logs what happens to it.
class ScriptedSocialJob : public qs::SocialMediaBaseJob {
public:
    // The log is held by reference and written to even from the destructor, so it must outlive the
    // job.
    ScriptedSocialJob(std::string name, std::vector<std::string>& log, int doneAt = 1, bool succeed = true,
                      bool critical = false)
        : name_(std::move(name)), log_(log), doneAt_(doneAt), succeed_(succeed), critical_(critical) {}
    // Puts the moment the queue lets go of a job into the log, so the expected lists also check
    // ownership and the order of disposal.
    ~ScriptedSocialJob() override { log_.push_back("dispose " + name_); }
    std::string_view Name() const override { return name_; }
    bool IsCritical() const override { return critical_; }
    void Update() override {
        log_.push_back("update " + name_);
        if (throws) throw std::runtime_error("broken");
        // The count is raised before the comparison, so it starts at 1 and a doneAt of 0 never
        // matches.
        if (++updates_ == doneAt_) Finish(succeed_);
    }
    // Public so that a test can end a job between two queue updates. Nothing is logged here; the
    // queue notices the result in its next Update.
    void Finish(bool ok) { ok ? OnSuccess() : OnFailure(); }
    bool throws = false;

private:
    std::string name_;
    std::vector<std::string>& log_;
    int doneAt_;
    int updates_ = 0;
    bool succeed_, critical_;
};

// The member order matters. Members are destroyed in reverse, so the queue goes first and jobs
// still in it can write their "dispose" lines while the list exists. The jobs and handlers also
// point into this object, so it has to stay where it is.
struct QueueLog {
    std::vector<std::string> lines;
    SocialMediaJobQueue queue;

    ScriptedSocialJob* Add(SocialMediaJobQueue::Batch& batch, std::string name, int doneAt = 1, bool succeed = true,
                           bool critical = false) {
        auto job = std::make_unique<ScriptedSocialJob>(std::move(name), lines, doneAt, succeed, critical);
        // The batch owns the job and then the queue does. The returned pointer is good only until
        // the queue disposes of the job, so tests use it before that.
        ScriptedSocialJob* raw = job.get();
        batch.push_back(std::move(job));
        return raw;
    }
    SocialMediaJobQueue::JobCompleteHandler Heard(std::string who) {
        return [this, who](qs::ISocialMediaJob& job, bool ok, const std::string& error) {
            // The error text is appended with no space, so an expected line ending in "failed"
            // also says that the error was empty.
            lines.push_back(who + " hears " + std::string(job.Name()) + (ok ? " ok" : " failed") + error);
        };
    }
    // Returns the lines and leaves the list empty, so each check covers just what happened since
    // the one before.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST(SocialMediaJobQueue, RunsJobsOneAtATimeAndFinishesThemInTheUpdateThatEndsThem) {
    QueueLog q;
    SocialMediaJobQueue::Batch batch;
    q.Add(batch, "a");
    ScriptedSocialJob* b = q.Add(batch, "b", 0);
    q.queue.StartJobs(std::move(batch), q.Heard("A"));
    q.queue.Update();
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update a", "A hears a ok", "dispose a"}));
    // The end of "a" does not start "b" in the same update; the queue has no current job until the
    // next one.
    EXPECT_EQ(q.queue.CurrentJob(), nullptr);
    q.queue.Update();
    q.queue.Update();
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update b", "update b"}));
    b->Finish(false);  // as an SDK answer between frames would
    // The queue still updates "b" once after it was finished from outside, then reports and
    // disposes of it within that same update.
    q.queue.Update();
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update b", "A hears b failed", "dispose b"}));
    q.queue.Update();
    EXPECT_TRUE(q.Take().empty());
}

TEST(SocialMediaJobQueue, ACriticalBatchDropsWhatEarlierBatchesLeftPending) {
    QueueLog q;
    SocialMediaJobQueue::Batch first;
    ScriptedSocialJob* running = q.Add(first, "a1", 0);
    q.Add(first, "a2");
    q.Add(first, "a3");
    q.queue.StartJobs(std::move(first), q.Heard("A"));
    q.queue.Update();
    SocialMediaJobQueue::Batch second;
    // Just the first job of this batch is critical, and that is enough to drop a2 and a3. They are
    // disposed of without their handler hearing about them, while b2, from the same batch, is
    // kept.
    q.Add(second, "b1", 1, true, true);
    q.Add(second, "b2");
    q.queue.StartJobs(std::move(second), q.Heard("B"));
    // The running a1 is not dropped by the critical batch. It ends normally and reports to its own
    // handler before b1 starts.
    running->Finish(true);
    for (int i = 0; i < 4; ++i) q.queue.Update();
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update a1", "dispose a2", "dispose a3", "update a1", "A hears a1 ok",
                                                  "dispose a1", "update b1", "B hears b1 ok", "dispose b1", "update b2",
                                                  "B hears b2 ok", "dispose b2"}));
}

TEST(SocialMediaJobQueue, AFailedCriticalJobDropsOnlyTheJobsPendingWhenItFinished) {
    struct Row {
        const char* name;
        bool critical;
        bool handlerQueues;  // the handler queues a batch of its own while hearing the failure
        std::vector<std::string> expected;
    };
    // In the critical rows the handler hears the failure first, then x and y are disposed of, then
    // c itself. In the last row "n" is queued during that handler call, yet it survives and runs
    // in the next update, because the drop covers the jobs that were already pending when c
    // finished.
    for (const Row& row : {
             Row{"critical", true, false, {"update c", "A hears c failed", "dispose x", "dispose y", "dispose c"}},
             Row{"not critical",
                 false,
                 false,
                 {"update c", "A hears c failed", "dispose c", "update x", "A hears x ok", "dispose x", "update y",
                  "A hears y ok", "dispose y"}},
             Row{"critical, the handler queues",
                 true,
                 true,
                 {"update c", "A hears c failed", "dispose x", "dispose y", "dispose c", "update n", "N hears n ok",
                  "dispose n"}},
         }) {
        SCOPED_TRACE(row.name);
        QueueLog q;
        SocialMediaJobQueue::Batch batch;
        q.Add(batch, "c", 1, false, row.critical);
        q.Add(batch, "x");
        q.Add(batch, "y");
        auto heard = q.Heard("A");
        q.queue.StartJobs(std::move(batch), [&, heard](qs::ISocialMediaJob& job, bool ok, const std::string& e) {
            heard(job, ok, e);
            if (!row.handlerQueues || ok) return;
            SocialMediaJobQueue::Batch next;
            q.Add(next, "n");
            // The new batch reports to a plain handler of its own, so its end does not queue
            // another.
            q.queue.StartJobs(std::move(next), q.Heard("N"));
        });
        // The longest row needs three updates, for c, x and y; the fourth would show anything run
        // beyond them.
        for (int i = 0; i < 4; ++i) q.queue.Update();
        EXPECT_EQ(q.Take(), row.expected);
    }
}

TEST(SocialMediaJobQueue, EachBatchReportsToItsOwnHandler) {
    QueueLog q;
    SocialMediaJobQueue::Batch a;
    q.Add(a, "login", 2);
    q.Add(a, "post");
    q.queue.StartJobs(std::move(a), q.Heard("A"));
    // The login needs two updates, so after this one it is still running and "post" is pending.
    // The batches added below therefore join behind unfinished work and must not take over its
    // handler.
    q.queue.Update();
    SocialMediaJobQueue::Batch b;
    q.Add(b, "picture");
    q.queue.StartJobs(std::move(b), q.Heard("B"));
    // A completion callback hears the flag of each of its batch's jobs.
    SocialMediaJobQueue::Batch c;
    q.Add(c, "share", 1, false);
    q.queue.StartJobs(std::move(c), [&q](bool ok, const std::string& error) {
        q.lines.push_back(std::string("C hears ") + (ok ? "ok" : "failed") + error);
    });
    // Four updates finish login, post, picture and share in turn; the fifth is spare.
    for (int i = 0; i < 5; ++i) q.queue.Update();
    std::vector<std::string> heard;
    for (const std::string& line : q.Take())
        if (line.find(" hears ") != std::string::npos) heard.push_back(line);
    EXPECT_EQ(heard, (std::vector<std::string>{"A hears login ok", "A hears post ok", "B hears picture ok",
                                               "C hears failed"}));
}

TEST(SocialMediaJobQueue, AJobThatThrowsEndsAsItStandsAndTheNextStartsNextFrame) {
    eng::Sim sim;
    // The thrown exception is caught by the queue and logged as an error, which the simulation has
    // to be told to expect.
    sim.expect_error("Thrower failed while running");
    QueueLog q;
    SocialMediaJobQueue::Batch batch;
    q.Add(batch, "Thrower")->throws = true;
    q.Add(batch, "next");
    q.queue.StartJobs(std::move(batch), q.Heard("A"));
    q.queue.Update();
    // The job had set no result when it threw, so it is reported as failed, and its handler call
    // and disposal still happen in that update. It is not critical, so "next" stays queued.
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update Thrower", "A hears Thrower failed", "dispose Thrower"}));
    int lines = 0;
    // Adds 1 for each log record that names the job. The total must be 1: the failure is logged
    // once and the job is not run again.
    for (const eng::LogRecord& r : sim.log()) lines += r.text.find("Thrower") != std::string::npos;
    EXPECT_EQ(lines, 1);
    q.queue.Update();
    EXPECT_EQ(q.Take(), (std::vector<std::string>{"update next", "A hears next ok", "dispose next"}));
}

}  // namespace

#pragma once
// Runs social-network jobs one at a time in arrival order and reports each finished job to the
// handler of the batch it came in.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "social/network/social_media_jobs.hpp"

namespace qs {

class SocialMediaJobQueue {
public:
    using JobCompleteHandler = std::function<void(ISocialMediaJob& job, bool success, const std::string& error)>;
    using CompletionCallback = std::function<void(bool success, const std::string& error)>;
    using Batch = std::vector<std::unique_ptr<ISocialMediaJob>>;

    SocialMediaJobQueue();
    ~SocialMediaJobQueue();
    SocialMediaJobQueue(const SocialMediaJobQueue&) = delete;
    SocialMediaJobQueue& operator=(const SocialMediaJobQueue&) = delete;

    // The callback hears each finished job's success flag (it may be empty).
    void StartJobs(Batch jobs, CompletionCallback callback);
    // A batch holding a critical job first disposes every pending job; the current one runs on.
    // The handler (it may be empty) hears only this batch's jobs.
    void StartJobs(Batch jobs, JobCompleteHandler handler);
    // Once a frame.
    void Update();

    ISocialMediaJob* CurrentJob() const { return current_.job.get(); }
    size_t PendingCount() const { return pending_.size(); }
    // The i-th job waiting, from the head.
    const ISocialMediaJob& PendingJob(size_t i) const { return *pending_[i].job; }

private:
    struct Entry {
        std::unique_ptr<ISocialMediaJob> job;
        std::shared_ptr<const JobCompleteHandler> handler;
        uint64_t serial = 0;
    };
    void OnCompletedCurrentJob();
    void ClearPendingJobs() { pending_.clear(); }

    std::deque<Entry> pending_;
    Entry current_;
    uint64_t nextSerial_ = 1;
};

}  // namespace qs

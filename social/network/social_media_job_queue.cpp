/*
 * Runs social jobs one at a time in the order queued, advancing the current one on each Update.
 * Every job carries its batch's handler, which hears the result when the job ends, and a failed
 * critical job takes the jobs waiting behind it away.
 */
#include "social/network/social_media_job_queue.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.hpp"

namespace qs {

SocialMediaJobQueue::SocialMediaJobQueue() = default;
SocialMediaJobQueue::~SocialMediaJobQueue() = default;

void SocialMediaJobQueue::StartJobs(Batch jobs, CompletionCallback callback) {
    JobCompleteHandler handler;
    // An empty callback must leave the handler empty too, or the wrapper would call an empty
    // function and throw.
    if (callback)
        handler = [callback = std::move(callback)](ISocialMediaJob&, bool success, const std::string& error) {
            callback(success, error);
        };
    StartJobs(std::move(jobs), std::move(handler));
}

void SocialMediaJobQueue::StartJobs(Batch jobs, JobCompleteHandler handler) {
    const bool critical =
        std::any_of(jobs.begin(), jobs.end(), [](const auto& job) { return job && job->IsCritical(); });
    // Must come before the new jobs are added, or the batch would clear itself.
    if (critical) ClearPendingJobs();
    // Each batch keeps its own handler, so leftovers of an earlier batch never report to a later
    // caller.
    auto shared = handler ? std::make_shared<const JobCompleteHandler>(std::move(handler)) : nullptr;
    for (std::unique_ptr<ISocialMediaJob>& job : jobs)
        if (job) pending_.push_back({std::move(job), shared, nextSerial_++});
}

void SocialMediaJobQueue::Update() {
    // A job taken from the queue gets its first update in this same call.
    if (!current_.job) {
        if (pending_.empty()) return;
        current_ = std::move(pending_.front());
        pending_.pop_front();
    }
    try {
        current_.job->Update();
    } catch (const std::exception& e) {
        eng::Log::error(std::string(current_.job->Name()) + " failed while running: " + e.what());
        // A job that throws is finished here without asking IsDone, so it cannot block the queue.
        return OnCompletedCurrentJob();
    } catch (...) {
        eng::Log::error(std::string(current_.job->Name()) + " failed while running");
        return OnCompletedCurrentJob();
    }
    if (current_.job->IsDone()) OnCompletedCurrentJob();
}

void SocialMediaJobQueue::OnCompletedCurrentJob() {
    // The handler may queue a batch of its own: only the jobs pending now are the failed step's
    // dependants.
    const uint64_t pendingUpTo = pending_.empty() ? 0 : pending_.back().serial;
    // Moved out before the handler runs, so the job outlives the call and the queue already counts
    // as idle if the handler queues more.
    Entry finished = std::move(current_);
    current_ = {};
    const bool success = finished.job->WasSuccessful();
    if (finished.handler) (*finished.handler)(*finished.job, success, std::string());
    // With serials 4 and 5 pending and 6 queued by the handler, the limit is 5: 4 and 5 go, 6
    // stays.
    if (!success && finished.job->IsCritical())
        std::erase_if(pending_, [pendingUpTo](const Entry& e) { return e.serial <= pendingUpTo; });
}

}  // namespace qs

/*
 * Passes starts, stops, ticks, level-end resets and gameplay events on to the challenges in the
 * slots, and counts or finds challenges by their state. Starting and stopping also set Started,
 * which the other methods do not consult.
 */
#include "goals/challenge_set.hpp"

namespace qs {

void ChallengeSet::StartChallengeSet() {
    Started = true;
    for (const auto& c : challenges)
        if (c) c->Start();
}

void ChallengeSet::StopChallengeSet() {
    Started = false;
    for (const auto& c : challenges)
        if (c) c->Stop();
}

void ChallengeSet::ResetChallengeSet() {
    for (const auto& c : challenges)
        if (c && c->ResetAtLevelEnd) c->Reset();
}

void ChallengeSet::Tick() {
    for (const auto& c : challenges)
        if (c) c->Tick();
}

// The size is read again on each pass, so a slot added by a callback is offered the event too, and
// a shortened set ends the walk early.
void ChallengeSet::RecieveEvent(const GameplayEvent& event) {
    // By index, holding each slot's challenge: a callback may change the set under the walk.
    for (size_t i = 0; i < challenges.size(); ++i)
        if (const std::shared_ptr<Challenge> c = challenges[i]) c->RecieveEvent(event);
}

// Failed outweighs Completed: a challenge with both flags counts only as failed. The three counts
// therefore add up to the number of filled slots.
int ChallengeSet::GetChallengesCompleted() const {
    int n = 0;
    for (const auto& c : challenges)
        if (c && c->Completed && !c->Failed) ++n;
    return n;
}

int ChallengeSet::GetChallengesFailed() const {
    int n = 0;
    for (const auto& c : challenges)
        if (c && c->Failed) ++n;
    return n;
}

int ChallengeSet::GetOpenChallenges() const {
    int n = 0;
    for (const auto& c : challenges)
        if (c && !c->Completed && !c->Failed) ++n;
    return n;
}

std::shared_ptr<Challenge> ChallengeSet::GetFirstChallenge() const {
    return challenges.empty() ? nullptr : challenges.front();
}

std::shared_ptr<Challenge> ChallengeSet::GetByDifficulty(Difficulty difficulty) const {
    for (const auto& c : challenges)
        if (c && c->difficulty == difficulty) return c;
    return nullptr;
}

}  // namespace qs

#pragma once
// The three challenges the player faces at a time. A slot may be empty (the list ran out, or a
// saved reference matched nothing); every operation passes over empty slots.
#include <memory>
#include <vector>

#include "core/gameplay_event.hpp"
#include "goals/challenge.hpp"

namespace qs {

class ChallengeSet {
public:
    std::vector<std::shared_ptr<Challenge>> challenges;
    bool Started = false;

    void StartChallengeSet();
    void StopChallengeSet();
    // Resets the filled slots that reset at the end of a level.
    void ResetChallengeSet();
    void Tick();
    // Offers the event to each filled slot in slot order.
    void RecieveEvent(const GameplayEvent& event);

    // Filled slots completed and not failed.
    int GetChallengesCompleted() const;
    int GetChallengesFailed() const;
    // Filled slots neither completed nor failed.
    int GetOpenChallenges() const;
    // Slot 0 (which may be empty); none when there are no slots.
    std::shared_ptr<Challenge> GetFirstChallenge() const;
    std::shared_ptr<Challenge> GetByDifficulty(Difficulty difficulty) const;
};

}  // namespace qs

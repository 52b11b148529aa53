#include "profile/endless_records.hpp"

#include "profile/utc_now.hpp"

namespace qs::profile {

EndlessSaveData::EndlessSaveData() {
    eng::DateTime now = UtcNow();
    TimeHighestWaveReached = now;
    TimeLastEndlessPerkBought = now;
    LastEndlessPlayTime = now;
    WeeklySubmitTimestamp = now;
}

void EndlessSaveData::RegisterHighestWaveReached(int newValue) {
    LastHighestWaveReached = HighestWaveReached;
    HighestWaveReached = newValue;
    TimeHighestWaveReached = UtcNow();
    SessionsSinceHighestWaveReached = 0;
}

void EndlessSaveData::RegisterEndlessPlay() {
    LastEndlessPlayTime = UtcNow();
    ++SessionsSinceHighestWaveReached;
    ++SessionsSinceLastEndlessPerkBought;
}

void EndlessSaveData::RegisterEndlessPerkBought() {
    TimeLastEndlessPerkBought = UtcNow();
    SessionsSinceLastEndlessPerkBought = 0;
}

void EndlessSaveData::RegisterHighestRank(int newValue) { HighestRank = newValue; }

void EndlessSaveData::RegisterWeeklyData(int waveReached, int enemiesKilled, int perksUsed) {
    WeeklyHighestWaveReached = waveReached;
    WeeklyHighestEnemiesKilled = enemiesKilled;
    WeeklyPerksUsed = perksUsed;
    WeeklySubmitTimestamp = UtcNow();
}

// Needs the weekly leaderboard's start, period and server time from the online services, which
// do not exist yet; until then no weekly result counts as current.
bool EndlessSaveData::IsWeeklyDataStillValid() const { return false; }

// The refund steps are completed with the refund records; until then an accepted refund only
// sets its flags (the profile does that).
void ReimbursementSaveData::ApplyEndlessPerkRemove(CustomisationPlayer&) {}
void ReimbursementSaveData::ApplyTattooPerkRemove(CustomisationPlayer&) {}
void ReimbursementSaveData::ApplyOutstandingReimbursements(CustomisationPlayer&) {}

}  // namespace qs::profile

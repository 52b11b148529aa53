#include "profile/endless_records.hpp"

#include "profile/save_text.hpp"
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

std::string EndlessSaveData::TranslateToSaveString() const {
    std::string out;
    out.reserve(400);
    auto pair = [&out](std::string_view key, const std::string& value) {
        out += '|';
        out += key;
        out += '|';
        out += value;
    };
    pair("EndlessHighestWave", SaveText::Int(HighestWaveReached));
    pair("LastHighestWaveReached", SaveText::Int(LastHighestWaveReached));
    pair("TimeHighestWaveReached", SaveText::Date(TimeHighestWaveReached));
    pair("SessionsSinceHighestWaveReached", SaveText::Int(SessionsSinceHighestWaveReached));
    pair("TimeLastEndlessPerkBought", SaveText::Date(TimeLastEndlessPerkBought));
    pair("SessionsSinceLastEndlessPerkBought", SaveText::Int(SessionsSinceLastEndlessPerkBought));
    pair("LastEndlessPlayTime", SaveText::Date(LastEndlessPlayTime));
    pair("EndlessHighestRank", SaveText::Int(HighestRank));
    pair("WeeklyHighestWaveReached", SaveText::Int(WeeklyHighestWaveReached));
    pair("WeeklyHighestEnemiesKilled", SaveText::Int(WeeklyHighestEnemiesKilled));
    pair("WeeklyPerksUsed", SaveText::Int(WeeklyPerksUsed));
    pair("WeeklySubmitTimestamp", SaveText::Date(WeeklySubmitTimestamp));
    return out;
}

std::string ReimbursementSaveData::TranslateToSaveString() const {
    std::string out;
    auto pair = [&out](std::string_view key, bool value) {
        out += '|';
        out += key;
        out += '|';
        out += SaveText::Bool(value);
    };
    pair("HasRecievedVestReimbursement", HasRecievedVestReimbursement);
    pair("HasRecievedPermanentPerkReimbursement", HasRecievedPermanentPerkReimbursement);
    pair("HasRecievedEndlessTattooPerkReimbursement", HasRecievedEndlessTattooPerkReimbursement);
    pair("HasRecievedEndlessPerkReimbursement", HasRecievedEndlessPerkReimbursement);
    pair("HasRecievedEndlessProgressReimbursement", HasRecievedEndlessProgressReimbursement);
    return out;
}

void ReimbursementSaveData::ResetOutstanding() {
    temporaryUpgradesToRemove.clear();
    foundUpgradesToRemove.clear();
    tattooUpgradesToRemove.clear();
    CoinsOutstanding = 0;
    GoldOutstanding = 0;
}

// The old price tables and the payments come with the refund records; until then a refund
// pays nothing, while the loader still finds what is due and lists what is to be removed.
void ReimbursementSaveData::RefundVest(CustomisationPlayer&, std::string_view) {}
void ReimbursementSaveData::RefundPermanentPerk(CustomisationPlayer&, std::string_view) {}
void ReimbursementSaveData::RefundTattooPerk(CustomisationPlayer&, std::string_view) {}
void ReimbursementSaveData::RefundEndlessPerk(CustomisationPlayer&, std::string_view) {}
void ReimbursementSaveData::RefundEndlessProgress(CustomisationPlayer&) {}

// The refund steps are completed with the refund records; until then an accepted refund only
// sets its flags (the profile does that).
void ReimbursementSaveData::ApplyEndlessPerkRemove(CustomisationPlayer&) {}
void ReimbursementSaveData::ApplyTattooPerkRemove(CustomisationPlayer&) {}
void ReimbursementSaveData::ApplyOutstandingReimbursements(CustomisationPlayer&) {}

}  // namespace qs::profile

#pragma once
// What a finished floor or endless run reports to the results and reward screens: the floor's
// indices from 1, as the screens show them, the unlocked district and tower from 0. A new card
// holds sample values, so a results screen can be opened without a level.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "catalogue/records.hpp"

namespace qs {

struct FrontendReportCard {
    enum class Result : int { Success = 0, Failure = 1 };

    Result result = Result::Failure;
    int district = 1;
    int tower = 1;
    int floor = 1;
    int score = 1151337;
    int historicBestScore = 0;  // success only
    int starCount = 0;
    int scoreStarCount = 0;
    bool isTowerComplete = false;
    bool isDistrictComplete = false;
    bool isBossComplete = false;  // the level policies leave it false
    bool isNewTowerUnlocked = false;
    bool isNewDistrictUnlocked = false;
    std::chrono::milliseconds levelTime = std::chrono::minutes(3) + std::chrono::seconds(14);
    std::chrono::milliseconds historicBestLevelTime = std::chrono::milliseconds::min();  // success only
    bool isOutOfTime = false;
    bool isReplayPlay = false;
    bool isNewFastestTime = false;
    bool isNewHighScore = false;
    bool isFirstThreeStar = false;
    int whichDistrictUnlocked = -1;
    int whichTowerUnlocked = -1;
};

struct FrontendEndlessReportCard {
    enum class EndlessStatus : int { NotPlayed = 0, Quit = 1, Died = 2 };

    EndlessStatus Status = EndlessStatus::NotPlayed;
    int BonusBagsCount = 0;  // bonuses of the Custom type
    int CashBagsCount = 0;   // bonuses of the Money type
    int CashCollected = 0;
    int WaveReached = 0;
    int EnemiesKilled = 0;
    int PerksUsed = 0;  // endless perks bought during the run
    // The item of each bonus bag, in collection order.
    std::vector<std::shared_ptr<catalogue::ConsumableType>> BonusBags;
    bool Collected = true;  // the bags have been awarded; false in a card built at a run's end
    // How many of the bags are paid, so an award cut short (its screen unloaded during a
    // level-up wait) goes on from the next bag instead of paying the first ones again.
    int BagsAwarded = 0;
};

}  // namespace qs

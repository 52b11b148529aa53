#pragma once
// What a finished floor reports to the results and reward screens: the floor's indices from 1,
// as the screens show them, the unlocked district and tower from 0; times in milliseconds.
#include <cstdint>

namespace qs {

struct FrontendReportCard {
    enum class Result : int { Success = 0, Failure = 1 };

    Result result = Result::Success;
    int district = 0;
    int tower = 0;
    int floor = 0;
    int score = 0;
    int historicBestScore = 0;
    int starCount = 0;
    int scoreStarCount = 0;
    bool isTowerComplete = false;
    bool isDistrictComplete = false;
    bool isNewTowerUnlocked = false;
    bool isNewDistrictUnlocked = false;
    int64_t levelTime = 0;
    int64_t historicBestLevelTime = 0;
    bool isOutOfTime = false;
    bool isReplayPlay = false;
    bool isNewFastestTime = false;
    bool isNewHighScore = false;
    bool isFirstThreeStar = false;
    int whichDistrictUnlocked = 0;
    int whichTowerUnlocked = 0;
};

}  // namespace qs

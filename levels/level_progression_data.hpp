#pragma once
// The saved campaign progress: per city, district, tower and floor, the best results. Least
// form: the floor records, unlocking one, and merging a result into it. One tree per engine.
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace qs {

class LevelProgressionData {
public:
    struct FloorCompletionData {
        // The largest value stands for "no time recorded".
        int64_t FastestTime = std::numeric_limits<int64_t>::max();
        int HighScore = 0;
        bool BonusClaimed = false;
        bool PerfectRun = false;
        int NumStars = 0;

        FloorCompletionData() = default;
        FloorCompletionData(int64_t fastTime, int highScore, bool bonusClaimed, bool perfectRun, int numStars)
            : FastestTime(fastTime),
              HighScore(highScore),
              BonusClaimed(bonusClaimed),
              PerfectRun(perfectRun),
              NumStars(numStars) {}
        bool operator==(const FloorCompletionData&) const = default;
    };

    // Makes the floor's entry (an entry exists once that floor is unlocked); keeps one that exists.
    static void UnlockFloor(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    // The floor's record, or null when the floor does not exist.
    static const FloorCompletionData* GetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex,
                                                             int floorIndex);
    // False when the floor does not exist. Otherwise keeps the best of each field: the lower
    // time, the higher score and star count, and the bonus and perfect-run marks once set.
    static bool SetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex, int floorIndex,
                                       const FloorCompletionData& data);
    // Whether the addressed entry exists (an entry exists once that level is unlocked). A
    // negative city gives false; a negative district asks only about the city, a negative tower
    // about the district, a negative floor about the tower.
    static bool IsUnlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    // Floors 0 to 3 of tower 0 and floor 0 of tower 1 (city 0, district 0) all exist and each
    // has a recorded best time.
    static bool IsFirstTwentyMinutesCompleted();
    // The stars of every floor record together.
    static int GetTotalStarCount();
    // The floor's record exists and holds a best time.
    static bool IsFloorCompleted(int cityIndex, int districtIndex, int towerIndex, int floorIndex);

    // The saved progress text. Until the tree has a text form of its own the text read last is
    // kept and written back unchanged, so saving never loses stored progress.
    static std::string GetProgressionDataToSave();
    static void Load(std::string_view text);
    // Whether Load has run in this engine.
    static bool IsLoaded();
    // Once per engine: every floor record gains the stars its high score earns against the
    // map's legacy cut-offs (3 great, 2 average, 1 bad; a cut-off of 0 or less is none); a
    // record keeps stars it already has.
    // Nothing without floor records or without the map.
    static void UpgradeLegacySaveData();

private:
    using Key = std::tuple<int, int, int, int>;
    struct Tree {
        std::map<Key, FloorCompletionData> floors;
        std::string savedText;
        bool loaded = false;
        bool IsLevelDataUpgraded = false;
    };
    static Tree& tree();
};

}  // namespace qs

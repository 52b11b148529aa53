#pragma once
// The saved campaign progress: a tree of world, cities, districts, towers and floors in which a
// node exists exactly when it has been unlocked, each floor holding its best results. Stored as
// one "|"-joined text under "LevelProgressionData" and read back when the level manager wakes.
// One tree per engine; every operation is static over it.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class LevelProgressionData {
public:
    static constexpr char splitChar = '|';
    static constexpr std::string_view LevelDataUpgradeKey = "LevelDataUpgraded";
    // Where a stored text that does not read to its end is kept, since the next save would
    // overwrite what was not read.
    static constexpr std::string_view UnreadableKey = "LevelProgressionData.unreadable";

    struct FloorCompletionData {
        // The largest value stands for "never completed".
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

    struct LevelIndex {
        int CityIndex = -1;
        int DistrictIndex = -1;
        int TowerIndex = -1;
        int FloorIndex = -1;
        void Init() { CityIndex = DistrictIndex = TowerIndex = FloorIndex = -1; }
    };

    // The pieces of a saved text, first piece on top.
    class Pieces {
    public:
        explicit Pieces(std::string_view text);
        bool Empty() const { return top_ == pieces_.size(); }
        size_t Count() const { return pieces_.size() - top_; }
        std::string_view Top() const { return pieces_[top_]; }
        void Drop() { ++top_; }
        // Whether only empty pieces remain.
        bool OnlyEmptyLeft() const;

    private:
        std::vector<std::string_view> pieces_;
        size_t top_ = 0;
    };

    class InfoBase {
    public:
        virtual ~InfoBase() = default;
        int Index() const { return index; }
        void Init(int i) { index = i; }
        virtual void RemoveAllChildren() = 0;
        // False when a piece the node must read is missing or does not read (a malformed or
        // out-of-range number or flag): the reading ends there.
        virtual bool Read(Pieces& pieces) = 0;
        virtual void Write(std::string& text) const = 0;

    protected:
        int index = -1;
    };

    // Children are kept in the order they were added and found by a linear search of their
    // index. A child reached by pointer stays valid until a sibling is added or removed.
    template <class T>
    class InfoWithChild : public InfoBase {
    public:
        std::vector<T> children;

        std::vector<T>& AllChildren() { return children; }
        const std::vector<T>& AllChildren() const { return children; }
        int GetChildCount() const { return int(children.size()); }
        T* GetChild(int i);
        const T* GetChild(int i) const;
        T& GetOrAddChild(int i);
        void RemoveChildIfFound(int i);
        void RemoveAllChildren() override;
        bool Read(Pieces& pieces) override;
        void Write(std::string& text) const override;

    protected:
        virtual std::string_view ClassName() const = 0;
    };

    class Floor : public InfoBase {
    public:
        static constexpr std::string_view Name = "Floor";
        static constexpr std::string_view fastTimeId = "Time";
        static constexpr std::string_view hishScoreId = "Score";
        static constexpr std::string_view bonusClaimedID = "BonusClaimed";
        static constexpr std::string_view perfectRunID = "PerfectRun";
        static constexpr std::string_view numStarsID = "NumStars";

        FloorCompletionData FloorData;
        // Read without a "NumStars" pair: a save from before stars were stored. Not saved.
        bool isLegacy = false;

        void RemoveAllChildren() override {}
        bool Read(Pieces& pieces) override;
        void Write(std::string& text) const override;
    };

    class Tower : public InfoWithChild<Floor> {
    public:
        static constexpr std::string_view Name = "Tower";

    protected:
        std::string_view ClassName() const override { return Name; }
    };

    class District : public InfoWithChild<Tower> {
    public:
        static constexpr std::string_view Name = "District";

    protected:
        std::string_view ClassName() const override { return Name; }
    };

    class City : public InfoWithChild<District> {
    public:
        static constexpr std::string_view Name = "City";

    protected:
        std::string_view ClassName() const override { return Name; }
    };

    class World : public InfoWithChild<City> {
    public:
        static constexpr std::string_view Name = "World";
        bool Read(Pieces& pieces) override;

    protected:
        std::string_view ClassName() const override { return Name; }
    };

    // ---- The saved text ----------------------------------------------------------------------
    // Replaces the tree with the text's, reports a text that does not read to its end (kept
    // under UnreadableKey, one error logged), then reads the upgrade flag. False for such a text.
    static bool Load(std::string_view text);
    // Whether Load has run in this engine.
    static bool IsLoaded();
    // The tree of a text; `readToEnd`, when given, tells whether every piece was accepted.
    static World StaticLoad(std::string_view text, bool* readToEnd = nullptr);
    // False when a piece was refused or did not read; the pieces left are then not read.
    static bool Read(Pieces& pieces, World& world);
    static std::string GetProgressionDataToSave();
    static std::string GetProgressionDataToSave(const World& world);
    static void LoadLevelDataUpgrade();
    static void SaveLevelDataUpgrade();
    static bool IsLevelDataUpgraded();
    // Once per save: floors read without stars get the stars the star rule gives their best
    // results. Called when the map data starts; nothing without it.
    static void UpgradeLegacySaveData();
    // The engine's tree.
    static World& GetWorld();

    // ---- Changes -----------------------------------------------------------------------------
    // Makes the missing nodes down to the first negative index.
    static void Unlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    static void Unlock(World& world, int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    // Removes the node at the level above the first negative index.
    static void Lock(World& world, int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    // Only (0, 0, 0, 0) stays unlocked.
    static void ResetAllLevels();
    static void ResetAllLevels(World& world);
    // Every floor of every tower of "GameParams".
    static void UnlockAllLevels();
    static void UnlockAllLevels(World& world);
    // And every floor the map knows merged as a best run.
    static void UnlockAllLevelsThreeStars();
    static void UnlockAllLevelsThreeStars(World& world);
    // False when the floor is not unlocked. Otherwise keeps the lower time and the higher
    // score, the bonus and perfect-run marks once set, and raises the stars to what the star
    // rule gives the result; the given stars are not used.
    static bool SetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex, int floorIndex,
                                       const FloorCompletionData& data);

    // ---- Queries -----------------------------------------------------------------------------
    static Floor* GetFloor(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    static const Tower* GetTower(int cityIndex, int districtIndex, int towerIndex);
    static const District* GetDistrict(int cityIndex, int districtIndex);
    // The floor's record, or null when the floor is not unlocked.
    static const FloorCompletionData* GetFloorCompletionData(int cityIndex, int districtIndex, int towerIndex,
                                                             int floorIndex);
    static const FloorCompletionData* GetFloorCompletionData(std::string_view towerName, int floorIndex);
    // City 0, the district and tower found by the tower's name, and the floor; all -1 when the
    // level manager does not know the name.
    static LevelIndex GetLevelIndex(std::string_view towerName, int floorIndex);
    static bool IsFloorCompleted(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    // A negative district asks about the city, a negative tower about the district, a negative
    // floor about the tower; a negative city answers false.
    static bool IsUnlock(int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    static bool IsUnlock(std::string_view towerName, int floorIndex);
    static bool IsUnlock(const World& world, int cityIndex, int districtIndex, int towerIndex, int floorIndex);
    static int GetUnlockedFloorCount(int cityIndex, int districtIndex, int towerIndex);
    static int GetUnlockedTowerCount(int cityIndex, int districtIndex);
    static int GetCompletedFloorCount(int cityIndex, int districtIndex, int towerIndex);
    // Every unlocked floor of the tower is completed, however many more the tower has.
    static bool GetTowerCompleted(int cityIndex, int districtIndex, int towerIndex);
    static int GetTowerStarCount(int cityIndex, int districtIndex, int towerIndex);
    // Towers 0 to (unlocked tower count - 1) by index, whichever of them are unlocked.
    static int GetDistrictStarCount(int cityIndex, int districtIndex);
    static int GetTotalStarCount();
    static bool IsFirstLockedTower(int districtIndex, int towerIndex);
    // The first floor with a map entry that is not completed, walking the unlocked towers and
    // their unlocked floors by index; when all are, the last of them. -1 and -1 without map
    // data or when the district is locked.
    static void GetNextUnlockedLevelForDistrict(int districtIndex, int& towerIndex, int& floorIndex);
    static void GetNextUnlockedFloorForTower(int districtIndex, int towerIndex, int& floorIndex);
    // Floors 0 to 3 of tower 0 and floor 0 of tower 1 (city 0, district 0) are completed.
    static bool IsFirstTwentyMinutesCompleted();
    static int GetFurthestDistrictWithProgress(const City& city);
    static bool IsThereProgressInThisDistrict(const District& district);
    static int GetFurthestTowerWithProgress(const District& district);
    static int GetHighestFloorInTower(const Tower& tower);

private:
    struct State {
        World world;
        bool loaded = false;
        bool IsLevelDataUpgraded = false;
    };
    static State& state();
};

// The node operations are defined once, in level_progression_data.cpp.
extern template class LevelProgressionData::InfoWithChild<LevelProgressionData::Floor>;
extern template class LevelProgressionData::InfoWithChild<LevelProgressionData::Tower>;
extern template class LevelProgressionData::InfoWithChild<LevelProgressionData::District>;
extern template class LevelProgressionData::InfoWithChild<LevelProgressionData::City>;

}  // namespace qs

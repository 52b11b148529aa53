// The floor's sides and sections, as the policies place them.
#include <gtest/gtest.h>

#include "engine/content/content.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/types/types.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_helpers.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_policy_endless.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::LevelManager;
using qs::LevelType;

// Each test gets its own running simulation and the level manager that goes with it. The order of
// the two members matters: they are initialised as declared, so Instance() is asked after start()
// has returned.
struct Sides : ::testing::Test {
    std::unique_ptr<eng::Sim> sim = level_test::start();
    LevelManager& m = *LevelManager::Instance();

    // Makes TowerA's floor current, as a play request does.
    void PlayTowerA(int floor) {
        m.CurrentContainer()->SetLatestLevelData(m.FindDistrictParameters(0), m.FindTowerParameters(0, 0), floor,
                                                 *m.HistoricalContainer());
    }
    void Marker(float x, float y = 0, float z = 0) {
        eng::Object* o = sim->world().create_object("Marker");
        o->set_position({x, y, z});
        o->add<qs::PossiblePlayerStart>();
    }
    std::vector<eng::Vec3> LevelSides() {
        std::vector<eng::Vec3> out;
        EXPECT_TRUE(m.GetLevelSides(out));
        return out;
    }
    std::vector<eng::Vec3> Section() {
        std::vector<eng::Vec3> out;
        EXPECT_TRUE(m.GetCurrentSectionSides(out));
        return out;
    }
};

TEST_F(Sides, TwoMarkersMakeTheSidesSmallerXLeft) {
    m.AssignLevelPolicy(LevelType::Normal);
    PlayTowerA(0);
    Marker(10, 1, 2);
    // The marker with the smaller x is made second, so the expected order can come from x alone
    // and not from creation order; y and z must travel along with it.
    Marker(-5, 3, 4);
    m.SetupLevelSides();
    EXPECT_EQ(LevelSides(), (std::vector<eng::Vec3>{{-5, 3, 4}, {10, 1, 2}}));

    Marker(20);  // three markers: nothing changes
    m.LevelChanged.clear();
    m.GetLevelData()->LevelSides = {{1, 0, 0}, {2, 0, 0}};
    m.SetupLevelSides();
    EXPECT_EQ(LevelSides(), (std::vector<eng::Vec3>{{1, 0, 0}, {2, 0, 0}}));
}

TEST_F(Sides, EndlessSidesAreFixedThenFollowTheTiles) {
    m.AssignLevelPolicy(LevelType::Endless);
    Marker(10);
    Marker(-5);
    // The markers at 10 and -5 play no part here: the endless policy answers with -9 and 36 until
    // a removed tile reports new ends.
    m.SetupLevelSides();
    EXPECT_EQ(LevelSides(), (std::vector<eng::Vec3>{{-9, 0, 0}, {36, 0, 0}}));
    auto* endless = dynamic_cast<qs::LevelPolicy_Endless*>(m.CurrentPolicy());
    ASSERT_NE(endless, nullptr);
    endless->OnTileRemove(-3, 27);
    EXPECT_EQ(LevelSides(), (std::vector<eng::Vec3>{{-3, 0, 0}, {27, 0, 0}}));
}

TEST_F(Sides, SectionsCutTheFloorAndRunPastTheRightSide) {
    m.AssignLevelPolicy(LevelType::Normal);
    PlayTowerA(1);  // the Medium group: three sections
    Marker(-6);
    Marker(6);
    int ended = 0;
    m.OnSectionEnded.add([&] { ++ended; });
    m.SetupLevelSides();
    EXPECT_EQ(ended, 1);
    // The floor runs from -6 to 6, 12 wide, so each of three sections is 4 wide and the first ends
    // at -6 + 4 = -2. Setting up the sides has also raised the section-ended event once, before
    // any section was played.
    EXPECT_EQ(Section(), (std::vector<eng::Vec3>{{-6, 0, 0}, {-2, 0, 0}}));
    EXPECT_EQ(m.CurrentContainer()->currentSectionIdx, 0);
    // The third entry starts at the right side, 6, and keeps the width of 4: asking for a section
    // past the last gives a further stretch instead of stopping or wrapping round.
    const std::vector<std::vector<eng::Vec3>> next = {
        {{-2, 0, 0}, {2, 0, 0}}, {{2, 0, 0}, {6, 0, 0}}, {{6, 0, 0}, {10, 0, 0}}};
    for (size_t i = 0; i < next.size(); ++i) {
        SCOPED_TRACE(i);
        m.SetNextSection(false);
        EXPECT_EQ(Section(), next[i]);
        // One end was counted at setup, so step i brings the total to i + 2: 2, 3, then 4.
        EXPECT_EQ(ended, int(i) + 2);
    }
    EXPECT_EQ(m.CurrentContainer()->currentSectionIdx, 3);
    EXPECT_EQ(m.GetSectionMiddle(), (eng::Vec3{8, 0, 0}));
    m.EndPreviousSection();
    EXPECT_EQ(ended, 5);
    EXPECT_EQ(Section(), next.back());

    struct Row {
        float x, share;
    };
    // The share is the distance from the left side over the full width, held between 0 and 1: at x
    // = 3 it is (3 + 6) / 12 = 0.75, while -8 and 9 lie outside and give 0 and 1.
    for (Row r : {Row{-8, 0}, {-6, 0}, {0, 0.5f}, {3, 0.75f}, {6, 1}, {9, 1}}) {
        SCOPED_TRACE(r.x);
        EXPECT_FLOAT_EQ(m.LevelSidePercentage({r.x, 0, 0}), r.share);
    }
    // With no width there is nothing to divide by, so the share is 0 even for a point to the right
    // of both sides.
    m.SetLevelSides(4, 4);  // coinciding sides
    EXPECT_EQ(m.LevelSidePercentage({5, 0, 0}), 0);
    EXPECT_EQ(LevelSides(), (std::vector<eng::Vec3>{{4, 0, 0}, {4, 0, 0}}));
}

TEST_F(Sides, TheGettersAllocateNothingOnceTheCallerHasRoom) {
    m.AssignLevelPolicy(LevelType::Normal);
    PlayTowerA(1);
    Marker(-6);
    Marker(6);
    m.SetupLevelSides();
    std::vector<eng::Vec3> sides, section;
    sides.reserve(2);
    section.reserve(2);
    bool found = true;
    size_t allocations = 0;
    {
        eng::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) {
            // The getter stands left of && so that it runs on each pass even after an earlier
            // failure. The outcomes are gathered here and checked once the counter is gone, which
            // keeps the test macros out of the count.
            found = m.GetLevelSides(sides) && found;
            found = m.GetCurrentSectionSides(section) && found;
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(found);
    EXPECT_EQ(section, (std::vector<eng::Vec3>{{-6, 0, 0}, {-2, 0, 0}}));
}

TEST_F(Sides, WithoutATowerASectionOnlyEnds) {
    int ended = 0;
    m.OnSectionEnded.add([&] { ++ended; });
    m.SetLevelSides(0, 30);
    EXPECT_EQ(ended, 1);
    // With no tower current, the 30-wide floor is not cut: both ends of the section stay at the
    // origin.
    EXPECT_EQ(Section(), (std::vector<eng::Vec3>{{0, 0, 0}, {0, 0, 0}}));
    m.SetupLevelSides();  // no policy yet: nothing
    EXPECT_EQ(ended, 1);
}

TEST_F(Sides, ChoosingAFloorByTowerName) {
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("TowerA", 0));  // no policy yet
    m.AssignLevelPolicy(LevelType::Normal);
    qs::LevelPolicy& campaign = *m.CurrentPolicy();
    EXPECT_EQ(m.CurrentLevelType(), LevelType::Normal);
    EXPECT_EQ(campaign.GetMainMenuName(), "MainMenu");
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("TowerA", 1));  // locked
    qs::LevelProgressionData::Unlock(0, 0, 0, 1);
    EXPECT_TRUE(m.IsLoadLevelByIndexPossible("Tower A", 1));
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("", 1));
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("TowerA", -1));
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("TowerA", 3));  // beyond its floors
    EXPECT_FALSE(m.IsLoadLevelByIndexPossible("TowerC", 0));

    qs::CurrentLevelDataContainer& current = *m.CurrentContainer();
    EXPECT_FALSE(campaign.LoadLevelByIndex("TowerA", 2, current, *m.HistoricalContainer()));  // locked
    EXPECT_EQ(current.currentFloorIdx, -1);
    EXPECT_TRUE(campaign.LoadLevelByIndex("TowerA", 1, current, *m.HistoricalContainer()));
    EXPECT_EQ(m.LatestLevel(), qs::CurrentLevelData(0, 0, 1));
    EXPECT_EQ(current.currentTowerParams, m.FindTowerParameters(0, 0));

    m.AssignLevelPolicy(LevelType::Endless);
    qs::LevelPolicy& endless = *m.CurrentPolicy();
    EXPECT_EQ(m.CurrentLevelType(), LevelType::Endless);
    EXPECT_EQ(endless.GetMainMenuName(), "ArcadeMode");
    // Endless answers yes even to an empty name and floor -1; the arguments are judged when the
    // load itself is asked for, where "TowerA" and floor 1 are refused.
    EXPECT_TRUE(m.IsLoadLevelByIndexPossible("", -1));
    EXPECT_FALSE(endless.LoadLevelByIndex("TowerA", 0, current, *m.HistoricalContainer()));
    EXPECT_FALSE(endless.LoadLevelByIndex("EndlessTower", 1, current, *m.HistoricalContainer()));
    EXPECT_TRUE(endless.LoadLevelByIndex("EndlessTower", 0, current, *m.HistoricalContainer()));
    EXPECT_EQ(current.currentFloorIdx, 0);
    EXPECT_EQ(m.LatestLevel(), qs::CurrentLevelData(0, 0, 1));  // endless leaves it
    EXPECT_EQ(sim->prefs().get_string("LastLevelPlayed"), "0|0|1|False");
}

}  // namespace

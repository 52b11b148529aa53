// The score manager's loot rules for cash bags and the death lifetimes that ask them: which row
// an enemy kind reads, the drop roll, and the bag's value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "enemies/pickup_lifetimes.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/score_manager.hpp"
#include "levels/level_manager.hpp"

namespace {

using LootRow = qs::catalogue::EnemyLoot;

// Boots a scene with the score and level managers and fills a small loot table. The level manager
// is needed because its level type decides which rows are eligible. Each row starts with the kind
// and its drop rate in percent; the 99, 25, 40 and 70 are the bag's cash.
struct LootRun {
    std::unique_ptr<eng::Sim> sim;
    qs::ScoreManager* scores = nullptr;
    float draw = 0.5f;

    LootRun() {
        register_game_types();
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Run", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Run.json", R"({"roots": [{"name": "Score", "components": [
                        {"type": "goals.ScoreManager"}, {"type": "levels.LevelManager"}]}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        scores = qs::ScoreManager::Instance();
        auto rows = std::make_shared<qs::catalogue::List<LootRow>>();
        // The endless-only Boss row stands before the ordinary one, so a lookup that ignored the
        // flag would return 99 in a campaign run too.
        rows->push_back(std::make_shared<LootRow>(LootRow{"Boss", 90, 0, 0, 99, /*itemEndlessModeOnly=*/true}));
        rows->push_back(std::make_shared<LootRow>(LootRow{"Thug", 30, 70, 30, 25}));
        rows->push_back(std::make_shared<LootRow>(LootRow{"Boss", 13, 0, 0, 40}));
        // A second Thug row that must never be reached: its rate of 80 would turn the failing roll
        // of 30 into a drop.
        rows->push_back(std::make_shared<LootRow>(LootRow{"Thug", 80, 0, 0, 70}));
        scores->KnownLootDrops = rows;
        // The roll reads draw at the moment it is made, so a test sets the outcome by assigning
        // draw beforehand. The function holds this and must not be called once the run is gone.
        qs::SetPickupValueDraw([this] { return draw; });
    }
};

TEST(ScoreLoot, RowsAreFoundByExactKindAndEndlessOnlyRowsOnlyInEndlessRuns) {
    LootRun run;
    ASSERT_NE(run.scores->FindEnemyLoot("Thug"), nullptr);
    EXPECT_EQ(run.scores->FindEnemyLoot("Thug")->baseCashAmount, 25) << "the first row of a kind";
    EXPECT_EQ(run.scores->FindEnemyLoot("thug"), nullptr);
    EXPECT_EQ(run.scores->FindEnemyLoot(""), nullptr) << "the kind of a name too short for the suffix";
    EXPECT_EQ(run.scores->FindEnemyLoot("Boss")->baseCashAmount, 40) << "campaign floors skip endless-only rows";
    qs::LevelManager::Instance()->SetCurrentLevelType(qs::LevelType::Endless);
    // Both Boss rows are eligible now, and the first one wins.
    EXPECT_EQ(run.scores->FindEnemyLoot("Boss")->baseCashAmount, 99);

    // This call does not roll: draw is still 0.5, and a roll of 50 would beat Thug's 30, yet a bag
    // is returned.
    const auto bag = run.scores->DetermineDropType("Thug");
    ASSERT_TRUE(bag.has_value());
    EXPECT_EQ(bag->awardType, qs::PickupBonus::BonusType::Money);
    EXPECT_EQ(bag->awardValue, 25);
    EXPECT_FALSE(run.scores->DetermineDropType("Nobody").has_value());
}

TEST(ScoreLoot, ABagDropsWhenTheDropRateBeatsTheRollRoundedHalfToEven) {
    LootRun run;
    struct Case {
        const char* kind;
        float draw;
        bool drops;
    };
    // The draw times 100 is rounded and must be strictly below the row's rate. Rounding halves up
    // would turn 12.5 into 13, and 13 > 13 would fail, so the third case pins half-to-even. Boss
    // uses 13 here because the endless-only 90 is skipped.
    const Case cases[] = {
        {"Thug", 0.29f, true},                             // 30 > 29
        {"Thug", 0.30f, false},                            // 30 > 30 fails
        {"Boss", 0.125f, true},                            // 12.5 rounds to 12: 13 beats it
        {"Boss", 0.135f, false},                           // 13.5 rounds to 14
        {"Thug", 0.0f, true},    {"Nobody", 0.0f, false},  // no row never drops
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.draw));
        run.draw = c.draw;
        EXPECT_EQ(run.scores->GetDropResult(c.kind), c.drops);
    }
}

TEST(ScoreLoot, ABonusGivenIsRecordedWithoutCoinsWhileNoHudUpdaterIsRegistered) {
    LootRun run;
    run.scores->GivePickupBonus(qs::PickupBonus(qs::PickupBonus::BonusType::Money, 25), nullptr);
    run.scores->GivePickupBonus(qs::PickupBonus(qs::PickupBonus::BonusType::XP, 5), nullptr);
    EXPECT_EQ(run.scores->GetTotalBonusType(qs::PickupBonus::BonusType::Money), 25);
    EXPECT_EQ(run.scores->GetTotalBonusTypeCount(qs::PickupBonus::BonusType::XP), 1);
    // Recorded bonuses and collected cash are separate tallies: the 25 shows in the first and not
    // in the second.
    EXPECT_EQ(run.scores->GetTotalCashCollected(), 0);
}

TEST(PickupDeathLifetimes, TheDrawDecidesOnDeathAndResetRevalidates) {
    LootRun run;
    // The kind is the object's name without the "(Clone)" suffix, so this carrier reads the Thug
    // rows.
    eng::Object* carrier = run.sim->world().create_object("Thug(Clone)");
    auto* health = carrier->add<qs::CombatHealth>();
    struct Case {
        float chance, draw;
        bool valid;  // after the death
    };
    // A lifetime that turns invalid means the bag drops. That needs a draw strictly below the
    // chance: 0.999 against 1 ends it, while 1 against 1 and 0.2 against 0.2 do not.
    const Case cases[] = {{0, 0, true},       {0, 1, true}, {1, 0, false},
                          {1, 0.999f, false}, {1, 1, true}, {0.2f, 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("chance " + std::to_string(c.chance) + ", draw " + std::to_string(c.draw));
        qs::PickupLifetimeDef_Died_Chance def;
        def.DefaultChance = c.chance;
        auto life = def.Create(carrier);
        // The carrier is shared by all cases and died in the previous one, so its health is
        // refilled before each kill.
        health->LoadHealth(10, 10);
        // Set after Create, which shows that the roll happens at the death and not when the
        // lifetime is made.
        run.draw = c.draw;
        EXPECT_TRUE(life->IsValid());
        health->Kill();
        EXPECT_EQ(life->IsValid(), c.valid);
        life->Reset(carrier);
        EXPECT_TRUE(life->IsValid());
        // Detaches this lifetime before the next case kills the same carrier again.
        life->TearDown();
    }

    // The loot-table lifetime reads its creator's kind, also once it is carried by another.
    qs::PickupLifetimeDef_Died_DataDriven dataDriven;
    auto life = dataDriven.Create(carrier);
    // "Player" has no loot row, so a lifetime that read the taker's kind could never end here.
    eng::Object* taker = run.sim->world().create_object("Player");
    auto* takerHealth = taker->add<qs::CombatHealth>();
    takerHealth->LoadHealth(10, 10);
    // From here the taker's death decides, although the kind stays that of the creator.
    life->Reset(taker);
    run.draw = 0.29f;
    takerHealth->Kill();
    EXPECT_FALSE(life->IsValid()) << "the Thug row's 30 beats 29";
    life->Reset(taker);
    takerHealth->LoadHealth(10, 10);
    // A roll of 30 does not beat Thug's rate of 30, so the same lifetime now survives the death.
    run.draw = 0.30f;
    takerHealth->Kill();
    EXPECT_TRUE(life->IsValid());

    eng::Object* stranger = run.sim->world().create_object("Stranger(Clone)");
    auto* strangerHealth = stranger->add<qs::CombatHealth>();
    strangerHealth->LoadHealth(10, 10);
    auto unlisted = dataDriven.Create(stranger);
    // The lowest possible roll, which would drop a bag for any row with a rate above 0; only the
    // absence of a row can keep this lifetime valid.
    run.draw = 0;
    strangerHealth->Kill();
    EXPECT_TRUE(unlisted->IsValid()) << "an unlisted kind never drops";
}

}  // namespace

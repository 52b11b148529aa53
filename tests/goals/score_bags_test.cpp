// The score manager's bags: cash bags valued by profile and wave and credited through the HUD's
// value updater, the endless item bags placed on chosen carriers, and what a scene load clears.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "enemies/pickup_component.hpp"
#include "enemies/pickup_set.hpp"
#include "engine/content/content.hpp"
#include "engine/fsm/fsm.hpp"
#include "hud/hud_values_updater.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/spawn_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "profile/upgrades.hpp"
#include "tests/goals/score_fixture.hpp"

namespace {

using score_test::ScoreArena;
using BagKind = qs::PickupBonus::BonusType;

// Grunts carrying the default bonus bag, enemy kinds "Heavy" and "Light" for the carrier draw,
// and the two bag sets.
controller_test::Files BagFiles() {
    // Each pickup is wrapped in a set, and it is the sets that the tests compare: Pickup_Bonuses
    // is the cash bag a BagGrunt carries by default, Pickup_ItemBag the one that forces an item.
    // Heavy and Light need no components, because their waves are built but not started.
    return {
        {"assets/bags/Bonus.json", R"({"type":"enemies.PickupDef_Bonus"})"},
        {"assets/bags/ItemBonus.json", R"({"type":"enemies.PickupDef_Bonus","fields":{"forceItemPickup":true}})"},
        {"assets/bags/Pickup_Bonuses.json",
         R"({"type":"enemies.PickupSetDef","fields":{"pickupDef":{"$asset":"bags/Bonus"}}})"},
        {"assets/bags/Pickup_ItemBag.json",
         R"({"type":"enemies.PickupSetDef","fields":{"pickupDef":{"$asset":"bags/ItemBonus"}}})"},
        {"templates/BagGrunt.json", R"({"name":"BagGrunt","tag":"Enemy","components":[
            {"type":"enemies.EnemyController","fields":{"EnemyParameters":{"$asset":"grunt/Grunt"}}},
            {"type":"combat.CombatHealth"},
            {"type":"combat.CombatAttackComponent"},
            {"type":"combat.CombatController"},
            {"type":"combat.CharacterFacing"},
            {"type":"eng.Animation"},
            {"type":"combat.CombatAnimation"},
            {"type":"enemies.MovementController"},
            {"type":"controller_test.TestBehaviour"},
            {"type":"enemies.PickupComponent","fields":{"defaultPickup":{"$asset":"bags/Pickup_Bonuses"}}}]})"},
        {"templates/Heavy.json", R"({"name":"Heavy","components":[]})"},
        {"templates/Light.json", R"({"name":"Light","components":[]})"},
        {"scenes/Scenery.json", R"({"roots":[{"name":"Scenery"}]})"},
    };
}

// Adds to the score arena a scripted random draw, a small loot table and helpers that build waves,
// so that each choice of a bag or carrier can be worked out by hand.
struct BagArena : ScoreArena {
    BagArena() : ScoreArena(score_test::kTwoRungs, BagFiles()) {
        factory = level->FlowFactory();
        loot = std::make_shared<qs::catalogue::List<qs::catalogue::EnemyLoot>>();
        // Grunt is listed with a chance of 0, so it has a row but must not be drawn. Heavy and
        // Light share the draw at 30 to 10.
        for (auto [kind, chance] : {std::pair{"Grunt", 0}, {"Heavy", 30}, {"Light", 10}}) {
            auto row = std::make_shared<qs::catalogue::EnemyLoot>();
            row->enemyType = kind;
            row->itemChance = chance;
            loot->push_back(row);
        }
        scores->KnownLootDrops = loot;
        scores->forcedWhiteBag = arena.Asset<qs::PickupSetDef>("bags/Pickup_ItemBag");
        // Draws are taken from the front of the queue and give 0 once it is empty, so code that
        // draws more often than a test scripted stays repeatable. The lambda captures this arena
        // and must not be called after it is gone.
        qs::SetPickupValueDraw([this] {
            if (draws.empty()) return 0.0f;
            const float u = draws.front();
            draws.pop_front();
            return u;
        });
    }
    eng::TemplateRef Enemy(const std::string& name) const {
        return eng::TemplateRef(arena.sim->content()->find_template(name));
    }
    // A linear wave of these kinds, built through the level's factory.
    std::shared_ptr<qs::LevelFlow> Wave(const std::vector<std::string>& kinds) {
        // The parameters are a member refilled on each call. Building the flow is what advances
        // waveNumber and decides the carrier; the wave does not have to be started for that.
        linear.Enemies.clear();
        for (const std::string& k : kinds) linear.Enemies.push_back(Enemy(k));
        return factory->ConstructLevelFlow(&linear, [] {});
    }
    // The highest wave tells a first endless run, 0, from a later one, and the teaser rules depend
    // on it.
    void Endless(int highestWave) {
        level->SetCurrentLevelType(qs::LevelType::Endless);
        profile->SetEndlessHighestLevel(highestWave);
    }
    // Every draw places a bag: chance 1 whatever the wave.
    void CertainBags() {
        // With equal ends the probability curve is flat, and with zero intervals the time since
        // the last bag cannot lower the chance.
        scores->probabilityMin = scores->probabilityMax = 1;
        scores->minBagInterval = scores->maxBagInterval = 0;
    }
    // Puts one value into the test container. The score manager takes it over when the level
    // starts, so call this before raising LevelStarted.
    void Tune(const std::string& uid, const std::string& attribute, const std::string& value) {
        qs::AbTestContainer::ResourceValues table;
        table[uid][attribute] = value;
        qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(table, {}, "");
    }

    qs::LevelFlowFactory* factory = nullptr;
    std::shared_ptr<qs::catalogue::List<qs::catalogue::EnemyLoot>> loot;
    qs::FlowToLinearWaveParameters linear;
    std::deque<float> draws;
};

// Replaces the whole loadout with one upgrade that multiplies what a cash bag contains.
void GiveCashBagContents(BagArena& a, float multiplier) {
    auto contents = std::make_shared<qs::profile::MultiplierUpgrade>();
    contents->toWhat = qs::profile::MultiplierToWhat::CashBagContents;
    contents->multiplier = multiplier;
    auto held = std::make_shared<qs::profile::TemporaryUpgrade>();
    held->upgrade = contents;
    held->numOfLimit = held->originalLimit = 1;
    a.profile->temporaryUpgradeLoadout = {held};
}

TEST(ScoreCashBags, ABagsCoinsAreItsScaledValueTruncatedPlusTheIncreaseOfEachWaveAfterTheFirst) {
    struct Row {
        const char* name;
        int wave, baseValue;
        float baseMultiplier;
        int coins;
    };
    // Wave 3 gives 15 x 1.5 + 10 x 2 = 42.5, so 42 coins; wave 1 has no increase, 22.5 becomes 22.
    // With the scale, 15 x 0.7 = 10.5 becomes 10, then 10 x 1.5 + 10 = 25. Before any wave the
    // increase is not counted as minus one step: 5 x 1.5 = 7.5 becomes 7.
    for (const Row& row : {Row{"wave 3", 3, 15, 1, 42}, Row{"first wave", 1, 15, 1, 22},
                           Row{"scaled, each step truncated", 2, 15, 0.7f, 25},
                           Row{"before any wave, not below its value", 0, 5, 1, 7}}) {
        SCOPED_TRACE(row.name);
        BagArena a;
        GiveCashBagContents(a, 1.5f);
        a.scores->CashBagBaseValueMultiplier = row.baseMultiplier;
        a.scores->waveNumber = row.wave;
        EXPECT_EQ(a.scores->GetCashAmountResult(row.baseValue), row.coins);
    }
}

TEST(ScoreCashBags, ABagIsValuedByProfileAndWaveAndCreditedThroughTheHudUpdater) {
    BagArena a;
    GiveCashBagContents(a, 1.5f);
    std::vector<std::shared_ptr<qs::LevelFlow>> waves;
    // Building three waves brings waveNumber to 3, which gives two increases of 10. The vector
    // keeps the flows alive for the rest of the test.
    for (int i = 0; i < 3; ++i) waves.push_back(a.Wave({"Grunt"}));
    ASSERT_EQ(a.scores->waveNumber, 3);
    a.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::XP, 7));
    // Read before either bag is given, so the final comparison also shows that the first bag was
    // not credited late.
    const int coins = a.profile->GetCurrentCoins();
    eng::Object* bag = a.arena.sim->world().create_object("Bag");
    // The updater keeps the machine of the bag it was handed, which is compared with storedBag at
    // the end.
    auto* bagMachine = bag->add<eng::fsm::Fsm>();

    // Without an updater the bag is only recorded.
    a.scores->GivePickupBonus(qs::PickupBonus(BagKind::Money, 15), bag);
    EXPECT_EQ(a.profile->GetCurrentCoins(), coins);
    EXPECT_EQ(a.scores->GetTotalCashCollected(), 0);
    EXPECT_EQ(a.scores->GetTotalBonusTypeCount(BagKind::Money), 1);

    // The updater makes itself known to the score manager as it is added, so the next bag already
    // goes through it.
    auto* hud = a.arena.sim->world().create_object("HUD")->add<qs::HUDValuesUpdater>();
    ASSERT_EQ(a.scores->hudUpdater.get(), hud);
    a.busCollects.clear();
    // A Custom bonus stands for an item; the HUD counts it together with the experience bonus
    // added earlier.
    a.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::Custom, 0));
    a.scores->GivePickupBonus(qs::PickupBonus(BagKind::Money, 15), bag);
    // The coins are announced through the event bus, so busCollects is filled only after a frame.
    a.arena.Step();
    EXPECT_EQ(a.profile->GetCurrentCoins(), coins + 42);  // trunc(15 x 1.5 + 10 x 2)
    EXPECT_EQ(a.busCollects, std::vector<int>{42});
    EXPECT_EQ(a.scores->GetTotalCashCollected(), 42);
    EXPECT_EQ(hud->m_BonusXPCount, 2);     // one experience bonus and one item bonus
    // Both money bonuses count here with their plain 15, including the one given before the
    // updater existed, although only the second was credited, at 42.
    EXPECT_EQ(hud->m_BonusCashTotal, 30);  // the money bonuses' uncomputed values
    EXPECT_EQ(hud->m_LastCashBagAmount, 42);
    EXPECT_EQ(hud->storedBag.get(), bagMachine);
}

// The authored figures are a base multiplier of 1 and an increase of 10; a row expects one of them
// wherever its tuning value is absent or refused.
TEST(ScoreCashBags, TuningValuesAtLevelStartReplaceTheFiguresUnlessNegative) {
    struct Row {
        const char* name;
        std::string uid, attribute, value;
        float base, increase;
        int warnings;
    };
    // The first row tunes an unrelated entry, so neither figure changes and nothing is logged. A
    // negative value keeps the authored figure and gives one warning.
    const std::vector<Row> rows{
        {"absent", "Other", "Value", "3", 1, 10, 0},
        {"base multiplier", "ArcadeMoneyBagBaseValue", "MoneyBagBaseValue", "2.5", 2.5f, 10, 0},
        {"increase", "ArcadeMoneyCashIncrease", "MoneyCashIncrease", "4", 1, 4, 0},
        {"negative base multiplier", "ArcadeMoneyBagBaseValue", "MoneyBagBaseValue", "-1", 1, 10, 1},
        {"negative increase", "ArcadeMoneyCashIncrease", "MoneyCashIncrease", "-5", 1, 10, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BagArena a;
        a.Tune(row.uid, row.attribute, row.value);
        // The values are read during the raise, so the checks need no frame.
        a.level->LevelStarted.raise();
        EXPECT_FLOAT_EQ(a.scores->CashBagBaseValueMultiplier, row.base);
        EXPECT_FLOAT_EQ(a.scores->CashIncreaseByWave, row.increase);
        EXPECT_EQ(a.Warnings("the authored figure stands"), row.warnings);
    }
}

TEST(ScoreItemBags, AFirstEndlessRunsSecondWaveGivesItsSecondEnemyTheItemBag) {
    BagArena a;
    a.Endless(0);
    // At a width of 0 the curve places no bag, so the one that appears can only be the extra bag
    // of a first run.
    a.scores->probabilityWidth = 0;  // no bag but the extra one
    qs::SpawnParameters::Instance()->ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnBoth;
    auto first = a.Wave({"BagGrunt", "BagGrunt"});
    EXPECT_EQ(a.scores->bonusBagGiveIndex, -1);
    // The cast is unchecked and relies on Wave building an enemy wave; the test needs that type to
    // update the wave and reach its enemies.
    auto second = std::static_pointer_cast<qs::EnemyWaveFlow>(a.Wave({"BagGrunt", "BagGrunt", "BagGrunt"}));
    // The index counts from 0, so 1 is the second of the three enemies. The wave is recorded as
    // the last to have a bag as soon as it is built.
    EXPECT_EQ(a.scores->bonusBagGiveIndex, 1);
    EXPECT_EQ(a.scores->whiteBagLastDropped, 2);
    first.reset();  // the runner has let it go

    second->Start();
    std::vector<const qs::PickupSetDef*> carried;
    for (int i = 0; i < 3; ++i) {
        // Each update spawns one enemy, and the frame after it starts that enemy, which is when
        // its bag is settled. The newest enemy is therefore the last in the list.
        second->Update(0.25f);
        a.arena.Step();  // the enemy starts: spawned
        auto* pickups = second->Enemies.Enemies.back()->object().get<qs::PickupComponent>();
        ASSERT_NE(pickups, nullptr);
        // An enemy without a pickup is stored as null, so it shows up in the comparison below.
        carried.push_back(pickups->currentPickup ? pickups->currentPickup->pickupSet : nullptr);
    }
    const qs::PickupSetDef* cash = a.arena.Asset<qs::PickupSetDef>("bags/Pickup_Bonuses");
    EXPECT_EQ(carried, (std::vector<const qs::PickupSetDef*>{cash, a.scores->forcedWhiteBag.get(), cash}));
    // Handing over the bag clears the index, so a later enemy cannot be taken for the carrier.
    EXPECT_EQ(a.scores->bonusBagGiveIndex, -1);

    // Later waves of that run place none at a width of 0.
    for (int wave = 3; wave <= 8; ++wave) {
        // The loop variable only labels a failure; building the wave is what advances the number.
        // Heavy has a chance of 30, so a carrier would be available if a bag were allowed.
        a.Wave({"Heavy"});
        EXPECT_EQ(a.scores->bonusBagGiveIndex, -1) << wave;
    }
}

// The index -1 means that no carrier is chosen. An enemy that starts while the wave has spawned
// nobody must not be matched with it and given the item bag.
TEST(ScoreItemBags, AnEnemyStartingBeforeTheWavesFirstSpawnKeepsItsCashBagWhenNoCarrierIsChosen) {
    BagArena a;
    // The wave is held but not started, so it is the current one while its count of spawned
    // enemies is still untouched.
    auto wave = a.Wave({"BagGrunt"});  // a campaign wave: no carrier
    ASSERT_EQ(a.scores->bonusBagGiveIndex, -1);
    qs::EnemyController* stray = a.arena.Spawn("BagGrunt", 2);  // as a scene-placed enemy
    a.arena.Step();
    const auto* pickups = stray->object().get<qs::PickupComponent>();
    ASSERT_NE(pickups, nullptr);
    ASSERT_NE(pickups->currentPickup, nullptr);
    EXPECT_EQ(pickups->currentPickup->pickupSet, a.arena.Asset<qs::PickupSetDef>("bags/Pickup_Bonuses"));
}

TEST(ScoreItemBags, TheChanceFollowsTheCurveAndTheIntervalSinceTheLastBag) {
    struct Row {
        const char* name;
        int wave, lastBag;
        float base, relative;
    };
    // The base is a logistic curve: 0.5 at the mid-point 5, and 1 / (1 + e^-2) = 0.880797 two
    // widths later. The relative part is (gap - 2) / (4 - 2) held within 0 and 1: a gap of 1 wave
    // gives 0, a gap of 3 gives 0.5, and 5 or more gives 1.
    for (const Row& row : {Row{"mid-point, interval free", 5, 0, 0.5f, 1}, Row{"too soon", 5, 4, 0.5f, 0},
                           Row{"half way through the interval", 5, 2, 0.5f, 0.5f},
                           Row{"two widths past the mid-point", 7, 0, 0.880797f, 1}}) {
        SCOPED_TRACE(row.name);
        BagArena a;
        a.scores->probabilityMin = 0;
        a.scores->probabilityMax = 1;
        a.scores->probabilityWidth = 1;
        a.scores->probabilityMidPoint = 5;
        a.scores->minBagInterval = 2;
        a.scores->maxBagInterval = 4;
        a.scores->waveNumber = row.wave;
        a.scores->whiteBagLastDropped = row.lastBag;
        EXPECT_NEAR(a.scores->BaseChance(), row.base, 1e-5f);
        EXPECT_NEAR(a.scores->RelativeChance(), row.relative, 1e-5f);
    }
}

TEST(ScoreItemBags, TheCarrierIsDrawnByItemChanceAndOnlyLinearWavesOfEndlessRunsCount) {
    BagArena a;
    a.Endless(10);
    a.CertainBags();
    const std::vector<std::string> kinds{"Grunt", "Heavy", "Light"};  // weights 0, 30, 10
    struct Row {
        float u;
        int carrier;
    };
    // The weights add up to 40. A draw of 0.8 lands on 32, past Heavy's 30, so on Light; 0.5 lands
    // on 20, on Heavy. A draw of 0 must pass over Grunt, whose weight is 0, and take Heavy.
    for (const Row& row : {Row{0.8f, 2}, Row{0.5f, 1}, Row{0.0f, 1}}) {
        SCOPED_TRACE(row.u);
        // The order matters: the first value is compared with the chance of a bag and the second
        // picks the carrier. A 0 passes the certain chance.
        a.draws = {0.0f, row.u};  // the chance, then the carrier
        a.Wave(kinds);
        EXPECT_EQ(a.scores->bonusBagGiveIndex, row.carrier);
        EXPECT_EQ(a.scores->whiteBagLastDropped, a.scores->waveNumber);
    }

    // Boss waves and other steps change nothing.
    const int waves = a.scores->waveNumber;
    // No wave here has eight enemies, so 7 cannot come from a draw, and it stays only if the index
    // was not written.
    a.scores->bonusBagGiveIndex = 7;
    qs::FlowBossWaveParameters boss;
    boss.Bosses.push_back(a.Enemy("Heavy"));
    qs::FlowToDelayParameters delay;
    // Zeros would let a bag through and pick a carrier if a boss wave or a delay did draw.
    a.draws = {0.0f, 0.0f, 0.0f, 0.0f};
    auto bossWave = a.factory->ConstructLevelFlow(&boss, [] {});
    auto pause = a.factory->ConstructLevelFlow(&delay, [] {});
    EXPECT_EQ(a.scores->waveNumber, waves);
    EXPECT_EQ(a.scores->bonusBagGiveIndex, 7);

    // A bag held back: the draw above the chance, or too many bags already.
    a.draws = {0.5f, 0.0f};
    // The draw of 0.5 lies above the chance of 0.4, so no bag is placed. The index is left as it
    // was and not set to -1.
    a.scores->probabilityMin = a.scores->probabilityMax = 0.4f;
    a.Wave(kinds);
    EXPECT_EQ(a.scores->bonusBagGiveIndex, 7);
    a.CertainBags();
    // The chance is certain again, so the three item bonuses already collected are what holds the
    // bag back; the draw of 0.8 would otherwise choose carrier 2.
    for (int i = 0; i < 3; ++i) a.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::Custom, 0));
    a.draws = {0.0f, 0.8f};
    a.Wave(kinds);
    EXPECT_EQ(a.scores->bonusBagGiveIndex, 7);

    // A campaign wave takes the bag away.
    a.level->SetCurrentLevelType(qs::LevelType::Normal);
    a.Wave(kinds);
    EXPECT_EQ(a.scores->bonusBagGiveIndex, -1);
}

TEST(ScoreItemBags, AFirstRunsBagsBeginWithTheTeaserItemAndFoundOrActiveItemsAreNeverHandedOut) {
    // A highest wave of 0 is a first run, in which the teaser item comes first; 4 is a later run
    // without that rule.
    for (int highest : {0, 4}) {
        SCOPED_TRACE(highest);
        BagArena a;
        // Tags are slot names, which the held-item check compares them with. The group is
        // authored under another effect: an item's own effect is read from its slot.
        auto group = std::make_shared<qs::catalogue::ConsumableGroup>();
        group->effect = qs::catalogue::ConsumedEffect::Multipler_Attack;
        const char* found = "Multiplier_XP";
        const char* common = "Modifier_Stamina";
        const char* teaser = "Health";
        const char* active = "Multiplier_Cash";
        // The found and the active item have the largest chance, 5 each, so they would be the
        // likeliest picks if they were not excluded. The teaser has 0, so it can be given only by
        // the first-run rule.
        for (auto [tag, tier1] : {std::pair{found, 5.0f}, {common, 1.0f}, {teaser, 0.0f}, {active, 5.0f}}) {
            auto item = std::make_shared<qs::catalogue::ConsumableType>();
            item->uniqueTag = item->slot = tag;
            item->itemBagChance_Tier1 = tier1;
            item->multiplierValue = 1.5f;
            group->consumables.push_back(item);
        }
        a.scores->KnownFreeItems = std::make_shared<qs::catalogue::List<qs::catalogue::ConsumableGroup>>();
        a.scores->KnownFreeItems->push_back(group);
        a.scores->endlessTeaserBagUniqueTag = teaser;
        a.profile->SetEndlessHighestLevel(highest);
        a.profile->foundUpgrades = {found};
        auto held = std::make_shared<qs::profile::TemporaryUpgrade>();
        // Index 3 is the active item, the last one in the loop above; the order there must stay as
        // it is. The effect passed in is that of its slot, not the group's.
        held->upgrade =
            a.profile->Translate(qs::catalogue::ConsumedEffect::Multipler_Cash, group->consumables[3].get());
        held->numOfLimit = held->originalLimit = 1;
        a.profile->temporaryUpgrades = {held};
        // Three item bonuses ask for three items, more than can be given out in either run.
        for (int i = 0; i < 3; ++i) a.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::Custom, 0));
        a.scores->AssignItemPickups();
        std::vector<std::string> tags;
        // A first run gives the teaser, then the common item, and the third bag stays without one.
        // A later run gives the common item only, and two bags stay without.
        for (const auto& item : a.scores->GetAssignedBonusItems()) tags.push_back(item->uniqueTag);
        // The common item is held once given, so a bag is left without an item.
        EXPECT_EQ(tags, highest == 0 ? (std::vector<std::string>{teaser, common}) : (std::vector<std::string>{common}));
        // Running out of items is an ordinary outcome and must not be logged as an error.
        EXPECT_TRUE(a.arena.sim->unclaimed_errors().empty());
    }
}

TEST(ScoreLifecycle, ASingleLoadClearsTheLevelAndAnAdditiveOneNothing) {
    BagArena a;
    // Gives the level something to lose: a score of 4 from one hit, then a wave, a bag of each
    // kind, cash and a raised multiplier.
    a.Strike(4);
    auto wave = a.Wave({"Grunt"});
    a.scores->whiteBagLastDropped = 1;
    for (BagKind k : {BagKind::Money, BagKind::XP, BagKind::Custom})
        a.scores->collectedBonuses.AddBonus(qs::PickupBonus(k, 5));
    a.scores->totalCashCollected = 5;
    a.scores->MoveToNextMultiplierLevel();

    ASSERT_TRUE(a.arena.sim->engine().load_scene_now("Scenery", eng::LoadMode::Additive));
    EXPECT_FLOAT_EQ(a.scores->CurrentScore(), 4);
    EXPECT_EQ(a.scores->waveNumber, 1);
    EXPECT_EQ(a.scores->CurrentTotalHitCount(), 1);
    EXPECT_EQ(a.scores->GetTotalCashCollected(), 5);

    // Emptied after the additive load, so the resets listed below come from the single load.
    a.journal.clear();
    ASSERT_TRUE(a.arena.sim->load_scene_now("Empty"));
    // The resets are reported in the order score, hits, multiplier. The multiplier goes back to 1,
    // as a 0 would cancel later scores.
    EXPECT_EQ(a.Only({"ScoreReset", "HitsReset", "MultiplierReset"}),
              (std::vector<std::string>{"ScoreReset 0", "HitsReset 0", "MultiplierReset 1"}));
    EXPECT_FLOAT_EQ(a.scores->CurrentScore(), 0);
    EXPECT_FLOAT_EQ(a.scores->CurrentMultiplier(), 1);
    EXPECT_EQ(a.scores->waveNumber, 0);
    EXPECT_EQ(a.scores->whiteBagLastDropped, 0);
    EXPECT_EQ(a.scores->GetTotalCashCollected(), 0);
    EXPECT_EQ(a.scores->GetTotalBonusTypeCount(BagKind::Money), 0);
    EXPECT_EQ(a.scores->GetTotalBonusTypeCount(BagKind::Custom), 0);
    // The experience bonus outlives the load, while the money and item bonuses are dropped with
    // the level.
    EXPECT_EQ(a.scores->GetTotalBonusTypeCount(BagKind::XP), 1);
}

TEST(ScoreLifecycle, AfterTheLevelIsLeftNothingScoresUntilItStartsAgainOnce) {
    BagArena a;
    // The enemy is there before the level is left, so its death afterwards is one that could have
    // scored.
    qs::EnemyController* enemy = a.arena.Spawn("Grunt", 1);
    a.arena.Step();
    auto wave = a.Wave({"Grunt"});
    a.level->LevelExit.raise();
    // Leaving the level makes the manager let go of the wave, although this test still holds the
    // flow itself.
    EXPECT_EQ(a.scores->CurrentWave(), nullptr);
    a.Strike(10);
    enemy->object().get<qs::CombatHealth>()->Kill();
    EXPECT_FLOAT_EQ(a.scores->CurrentScore(), 0);
    EXPECT_EQ(a.scores->CurrentTotalHitCount(), 0);

    // A second start without an exit between must not listen twice, or the strike below would be
    // scored and counted two times.
    a.level->LevelStarted.raise();
    a.level->LevelStarted.raise();
    a.journal.clear();
    a.Strike(10);
    // One strike gives one score entry of 10 and a hit count of 1, which shows that scoring is
    // back and not doubled.
    EXPECT_EQ(a.Only({"ScoreAdded", "HitAdded"}), (std::vector<std::string>{"ScoreAdded 10", "HitAdded 1"}));
}

}  // namespace

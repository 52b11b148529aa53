// The score manager's item bags at the end of an endless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/score_manager.hpp"

namespace {

using BagKind = qs::PickupBonus::BonusType;

// Boots a sim whose one scene holds just the score manager, then gives that manager a hand-made
// catalogue. The manager lives in the scene, so scores is usable only after start and only while
// sim exists.
struct BagRun {
    std::unique_ptr<eng::Sim> sim;
    qs::ScoreManager* scores = nullptr;

    BagRun() {
        register_game_types();
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Run", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Run.json", R"({"roots": [{"name": "Score", "components": [
                        {"type": "goals.ScoreManager"}]}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        scores = qs::ScoreManager::Instance();
        auto group = std::make_shared<qs::catalogue::ConsumableGroup>();
        // Slots equal to tags, so a bag's item is recognised as held.
        for (auto [tag, tier1, tier2] : {std::tuple{"A", 1.0f, 0.0f}, {"B", 2.0f, 0.0f}, {"C", 0.0f, 1.0f}}) {
            auto item = std::make_shared<qs::catalogue::ConsumableType>();
            item->uniqueTag = item->slot = tag;
            // A and B have a chance only in tier 1 and C only in tier 2, so an assigned C would
            // show that the wrong tier was drawn from.
            item->itemBagChance_Tier1 = tier1;
            item->itemBagChance_Tier2 = tier2;
            group->consumables.push_back(item);
        }
        scores->KnownFreeItems = std::make_shared<qs::catalogue::List<qs::catalogue::ConsumableGroup>>();
        scores->KnownFreeItems->push_back(group);
    }
    // The set folds repeats together: it shows which items were given, not how often, so a test
    // that expects a repeat counts the manager's list instead.
    std::set<std::string> Assigned() const {
        std::set<std::string> tags;
        for (const auto& item : scores->GetAssignedBonusItems()) tags.insert(item->uniqueTag);
        return tags;
    }
};

TEST(ScoreBonuses, TheWaveChoosesTheTier) {
    BagRun run;
    EXPECT_EQ(run.scores->TierOfWave(3), 1);
    run.scores->TierBoundaries = {5, 10};
    // A boundary wave already belongs to the next tier: 4 gives 1, 5 gives 2. The second boundary
    // opens no third tier, as 10 and 40 still give 2.
    for (auto [wave, tier] : {std::pair{1, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 2}, {40, 2}}) {
        SCOPED_TRACE(wave);
        EXPECT_EQ(run.scores->TierOfWave(wave), tier);
    }
}

TEST(ScoreBonuses, EachItemBagGetsAnItemTheRunDoesNotHoldYet) {
    BagRun run;
    ASSERT_NE(run.scores, nullptr);
    // Three Custom bags compete for two candidates, so one must stay without an item.
    for (BagKind k : {BagKind::Custom, BagKind::Money, BagKind::Custom, BagKind::Custom})
        run.scores->collectedBonuses.AddBonus(qs::PickupBonus(k, 5));
    run.scores->AssignItemPickups();  // no wave yet: tier 1, which holds A and B only
    EXPECT_EQ(run.Assigned(), (std::set<std::string>{"A", "B"}));
    // The bag left without an item still counts.
    EXPECT_EQ(run.scores->GetTotalBonusTypeCount(BagKind::Custom), 3);

    run.scores->PurgeBonuses(BagKind::Custom);
    EXPECT_EQ(run.scores->GetTotalBonusType(BagKind::Money), 5);
    for (int i = 0; i < 3; ++i) run.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::Custom, 0));
    // B can be given only once, so A must fill whatever is left of the three bags.
    run.scores->PossibleUnlimitedItems = {"A"};
    run.scores->AssignItemPickups();
    EXPECT_EQ(run.scores->GetAssignedBonusItems().size(), 3u);  // A may come again

    run.scores->collectedBonuses.AddBonus(qs::PickupBonus(BagKind::Custom, 0));
    // Without a catalogue the fourth bag finds no candidate, while the three items assigned
    // earlier remain.
    run.scores->KnownFreeItems.reset();
    run.scores->AssignItemPickups();  // nothing to give: the bag stays empty
    EXPECT_EQ(run.scores->GetAssignedBonusItems().size(), 3u);
}

}  // namespace

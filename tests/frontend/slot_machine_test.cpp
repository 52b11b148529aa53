// The slot machine's model: strips from distributions, the spin, the best line, the attempts,
// and the factory over the catalogue.
#include "frontend/slot_machine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/sim.hpp"
#include "frontend/slot_machine_state.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::CurrencyType;
using qs::SlotMachine;
using qs::SlotReelDistribution;
using qs::SlotWinSet;
using Reel = std::vector<SlotReelDistribution>;

// One strip serves all three reels, so a single provider number stops every reel on the same
// position and tile.
qs::ReelDistributionSet SameReels(const Reel& reel) { return {reel, reel, reel}; }

// Builds a machine whose provider is fixed to one number, which makes the spin's outcome a pure
// function of the test's arguments. The cap on attempts is 99 throughout.
std::unique_ptr<SlotMachine> MachineOn(const Reel& reel, std::vector<SlotWinSet> lines, int number, int attempts = 5) {
    return std::make_unique<SlotMachine>(attempts, 99, std::move(lines), SameReels(reel),
                                         std::make_unique<qs::SlotTestNumberProvider>(number));
}

// A strip is as long as the total count of listed positions, repeats included. {0, 1} and {1, 2}
// list four, so the strip has four places: 1 goes to the first distribution, 2 to the second, and
// 3, which nobody lists, falls back to 0. With {1} and {5} the strip has two places, so 5 lies
// past its end.
TEST(SlotMachineModel, StripsShowTheFirstDistributionListingEachPosition) {
    const struct {
        const char* name;
        Reel reel;
        std::vector<int> strip;
    } rows[] = {
        {"two tiles", {{{0, 1, 2}}, {{3}}}, {0, 0, 0, 1}},
        {"a position listed twice counts for the first, an unlisted one shows 0", {{{0, 1}}, {{1, 2}}}, {0, 0, 1, 0}},
        {"a number past the strip is unused", {{{1}}, {{5}}}, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto machine = MachineOn(row.reel, {}, 0);
        EXPECT_EQ(machine->ReelDefinitionA(), row.strip);
        EXPECT_EQ(machine->ReelDefinitionC(), row.strip);
    }
}

// The strip has four places, and the reduction must land in 0..3 for negative numbers too: 7 gives
// 3, -1 wraps to 3, -6 gives 2 (-6 + 8), and INT32_MIN, a multiple of 4, gives 0. A bare % would
// leave -1 negative and index outside the strip.
TEST(SlotMachineModel, APositionIsTheProviderNumberReducedOntoTheStrip) {
    const Reel reel = {{{0, 1, 2}}, {{3}}};
    const struct {
        int number;
        int position;
        int tile;
    } rows[] = {{7, 3, 1}, {0, 0, 0}, {2, 2, 0}, {-1, 3, 1}, {-6, 2, 0}, {INT32_MIN, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        const auto machine = MachineOn(reel, {}, row.number);
        // Positions and tile ids are read only after this call, since the spin is what sets them.
        // The returned line does not matter here, as the machine has none.
        machine->GetResult();
        EXPECT_EQ(machine->ReelAPosition(), row.position);
        EXPECT_EQ(machine->ReelBPosition(), row.position);
        EXPECT_EQ(machine->ReelCPosition(), row.position);
        EXPECT_EQ(machine->reelA_tileID, row.tile);
        EXPECT_EQ(machine->reelC_tileID, row.tile);
    }
}

TEST(SlotMachineModel, TheBestMatchingLineWins) {
    // Reel tiles by provider number on the strip 0, 1, 2, 3: the number is the tile.
    const Reel reel = {{{0}}, {{1}}, {{2}}, {{3}}};
    // A -1 matches whatever tile its reel shows, so this line wins on every spin unless a better
    // one is listed.
    const SlotWinSet anyTen(-1, -1, -1, 10, CurrencyType::Cash, "any");
    const SlotWinSet onesGold(1, 1, 1, 5, CurrencyType::Gold, "gold");
    const SlotWinSet twoFirstTen(2, -1, -1, 10, CurrencyType::Cash, "two");
    const SlotWinSet anyReal(-1, -1, -1, 3, CurrencyType::Real, "real");
    const SlotWinSet onesRealHigher(1, 1, 1, 4, CurrencyType::Real, "real4");
    // This line pays in Cash, not Gold. Its 900 therefore beats the 10 of anyTen, yet loses to the
    // 5 of onesGold, because the currency is compared before the amount.
    const SlotWinSet onesGoldHigher(1, 1, 1, 900, CurrencyType::Cash, "cash900");
    // Lines are tried in list order, and a later one must be strictly better to replace the
    // current best, which is why 10 against 10 keeps index 0. Once a Real line is held, only a
    // larger Real amount displaces it: from 3 Real, the Gold line is passed over and 4 Real wins
    // at index 2.
    const struct {
        const char* name;
        std::vector<SlotWinSet> lines;
        int tile;
        int index;
    } rows[] = {
        {"gold beats coins whatever the amounts", {anyTen, onesGold}, 1, 1},
        {"equal amounts keep the earlier line", {anyTen, twoFirstTen}, 2, 0},
        {"a higher amount in the same currency wins", {anyTen, onesGoldHigher}, 1, 1},
        {"coins never replace gold", {onesGold, onesGoldHigher}, 1, 0},
        {"only a higher real line replaces a real line", {anyReal, onesGold, onesRealHigher}, 1, 2},
        {"a real line stands against gold", {anyReal, onesGold}, 1, 0},
        {"no match gives none", {onesGold}, 3, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto machine = MachineOn(reel, row.lines, row.tile);
        const SlotWinSet* result = machine->GetResult();
        EXPECT_EQ(machine->LastWinSetIndex(), row.index);
        EXPECT_EQ(result, machine->LastWinSet);
        // An index of -1 goes with a null result. Otherwise the pointer refers to the machine's
        // own element, not a copy, so it must not be used after the machine is gone.
        if (row.index < 0)
            EXPECT_EQ(result, nullptr);
        else
            EXPECT_EQ(result, &machine->WinSets()[size_t(row.index)]);
    }
}

TEST(SlotMachineModel, AttemptsAreClampedAndASpinAtNoneUsesNothing) {
    const Reel reel = {{{0}}, {{1}}};
    EXPECT_EQ(MachineOn(reel, {}, 0, 150)->AttemptsLeft, 99);
    EXPECT_EQ(MachineOn(reel, {}, 0, -3)->AttemptsLeft, 0);

    // With one attempt, the first spin brings the count to 0. The second still draws and returns a
    // line but leaves the count at 0 instead of going negative, so GetResult does not enforce
    // CanBeUsed; a caller that wants to refuse the spin has to ask first.
    const auto machine = MachineOn(reel, {{-1, -1, -1, 10, CurrencyType::Cash, "any"}}, 1, 1);
    EXPECT_TRUE(machine->CanBeUsed());
    EXPECT_NE(machine->GetResult(), nullptr);
    EXPECT_EQ(machine->AttemptsLeft, 0);
    EXPECT_FALSE(machine->CanBeUsed());
    EXPECT_NE(machine->GetResult(), nullptr);
    EXPECT_EQ(machine->AttemptsLeft, 0);
    EXPECT_EQ(machine->reelB_tileID, 1);

    // At the cap of 99 nothing can be added. One spin brings the count to 98, which makes room for
    // exactly one given attempt.
    const auto full = MachineOn(reel, {}, 0, 99);
    EXPECT_FALSE(full->CanAttemptsBeAdded());
    full->GetResult();
    EXPECT_TRUE(full->CanAttemptsBeAdded());
    full->GiveAttempt();
    EXPECT_EQ(full->AttemptsLeft, 99);
}

// The state handler is built from the sim's preferences, so sim has to stay declared before it:
// members are constructed in this order and destroyed in reverse. The catalogue pointer refers to
// a component in the sim's world and is good only while the scene lives.
struct SlotFactoryScene {
    eng::Sim sim;
    qs::CustomisationMgr* catalogue = nullptr;
    qs::SlotMachineSaveLoadHandler state{sim.prefs()};

    SlotFactoryScene() {
        profile_test::register_types();
        // A catalogue filled by hand rather than from a source.
        sim.expect_error("no catalogue source");
        catalogue = sim.world().create_object("Catalogue")->add<qs::CustomisationMgr>();
        // Each set lists three positions, giving strips of three places, 0 to 2. The second
        // distribution names position 2, 3 or 4 by reel, so it shows only on the first strip.
        for (int reel = 0; reel < 3; ++reel) catalogue->AddSlotMachineProbabilitySet({{{0, 1}}, {{2 + reel}}});
        auto line = [](int a, int amount) {
            return std::make_shared<qs::catalogue::SlotMachineWinSet>(
                qs::catalogue::SlotMachineWinSet{a, -1, -1, amount, CurrencyType::Cash, "k" + std::to_string(a)});
        };
        catalogue->allSlotMachineWinSets = {line(1, 20), line(-1, 10)};
        state.attemptsLeft = 7;
    }
};

TEST(SlotMachineFactory, BuildsFromTheStateAndTheCatalogueSetsInOrder) {
    SlotFactoryScene scene;
    // The factory is a temporary that is gone after this statement, so the machine has to work
    // without it.
    const std::unique_ptr<SlotMachine> machine =
        qs::SlotMachineIngameFactory(scene.state, *scene.catalogue).GetSlotMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->AttemptsLeft, 7);
    EXPECT_EQ(machine->MaxAttempts(), 99);
    // Only the first set's second tile falls on its strip of three.
    EXPECT_EQ(machine->ReelDefinitionA(), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(machine->ReelDefinitionB(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(machine->ReelDefinitionC(), (std::vector<int>{0, 0, 0}));
    ASSERT_EQ(machine->WinSets().size(), 2u);
    EXPECT_EQ(machine->WinSets()[0].localisationKey, "k1");
    EXPECT_EQ(machine->WinSets()[0].winAmount, 20);
    EXPECT_EQ(machine->WinSets()[1].reelA, -1);
    // The random provider draws within every strip, and reaches each position.
    std::vector<int> seen(3, 0);
    // Sixty spins far outrun the seven attempts, relying on spins at zero still drawing. With even
    // draws over three places, the chance of missing one is below one in a billion.
    for (int i = 0; i < 60; ++i) {
        machine->GetResult();
        // These two are ASSERTs because the position is used as an index into seen right after;
        // going on with a bad one would write outside the vector.
        ASSERT_GE(machine->ReelAPosition(), 0);
        ASSERT_LT(machine->ReelAPosition(), 3);
        ++seen[size_t(machine->ReelAPosition())];
    }
    for (int n : seen) EXPECT_GT(n, 0);
    EXPECT_EQ(machine->AttemptsLeft, 0);
}

TEST(SlotMachineFactory, BuildsNothingWithoutThreeReelsToStopOn) {
    // The spoilt strips sit on the second and third reels, so a factory that looked only at the
    // first set would fail these rows.
    const struct {
        const char* name;
        void (*spoil)(qs::CustomisationMgr&);
    } rows[] = {
        {"two sets", [](qs::CustomisationMgr& c) { c.allSlotMachineProbabilitySets.pop_back(); }},
        {"no sets", [](qs::CustomisationMgr& c) { c.allSlotMachineProbabilitySets.clear(); }},
        {"an empty strip", [](qs::CustomisationMgr& c) { c.allSlotMachineProbabilitySets[1]->distributions = {{{}}}; }},
        {"no distributions",
         [](qs::CustomisationMgr& c) { c.allSlotMachineProbabilitySets[2]->distributions.clear(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row alters the catalogue, so it needs a fresh scene to keep one row's damage out of
        // the next.
        SlotFactoryScene scene;
        row.spoil(*scene.catalogue);
        EXPECT_EQ(qs::SlotMachineIngameFactory(scene.state, *scene.catalogue).GetSlotMachine(), nullptr);
    }
}

TEST(SlotMachineFactory, SeedRunsRepeat) {
    // The provider takes no seed itself; its numbers follow the one given to the Sim, which must
    // therefore exist before the first draw. Both are rebuilt on each call, so every sequence
    // starts from the beginning.
    auto draws = [](uint64_t seed) {
        eng::SimOptions options;
        options.seed = seed;
        eng::Sim sim(options);
        qs::SlotRandomNumberProvider provider;
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(provider.GetNumber());
        return out;
    };
    EXPECT_EQ(draws(3), draws(3));
    EXPECT_NE(draws(3), draws(4));
}

}  // namespace

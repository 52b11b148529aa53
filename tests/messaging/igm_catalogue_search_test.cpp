// The shared catalogue rules of the message assets: the choosers, the weapon level arithmetic and
// the searches over the fixture's catalogue.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "messaging/nodes/igm_catalogue_search.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/messaging/igm_catalogue_fixture.hpp"

namespace igm_catalogue_search_test {

namespace s = qs::igm_search;

// Offer() returns true when a candidate becomes the new best, so the last accepted index is the
// choice. In the first row 100/5 is accepted, 50/10 wins on gold, and 80/-1 wins on coins because
// the best coin price has dropped to 50; the 100 seen earlier no longer counts.
TEST(IGMCatalogueChoosers, MostExpensiveTakesTheLastThatBeatTheRunningBestInEitherCurrency) {
    struct Row {
        s::PurseTest test;
        int coins, gold;
        std::vector<std::pair<int, int>> candidates;
        int chosen;  // index of the last accepted candidate, -1 none
    };
    const Row rows[] = {
        {s::PurseTest::AtMost, 1000, 1000, {{100, 5}, {50, 10}, {80, -1}}, 2},  // A, then B by gold, then C by coins
        {s::PurseTest::AtMost, 1000, 1000, {{100, -1}, {100, -1}}, 0},          // equal prices never replace
        {s::PurseTest::AtMost, 100, 0, {{100, -1}}, 0},                         // exactly the balance
        {s::PurseTest::Below, 100, 0, {{100, -1}}, -1},                         // clothing needs more
        {s::PurseTest::AtMost, 0, 0, {{0, -1}}, 0},                             // free with an empty purse
        {s::PurseTest::AtMost, 1000, 1000, {{-1, -1}}, -1},                     // not sold
        {s::PurseTest::AtMost, 10, 0, {{500, 20}}, -1},
        {s::PurseTest::None, 10, 0, {{500, 20}, {-1, -1}}, 0},  // the purse ignored, -1 still never
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "purse " << r.coins << "/" << r.gold << " test " << int(r.test));
        // The chooser keeps its running best between offers, so each row needs a new one.
        s::MostExpensiveChooser chooser({r.coins, r.gold}, r.test);
        int chosen = -1;
        for (size_t i = 0; i < r.candidates.size(); ++i)
            if (chooser.Offer(r.candidates[i].first, r.candidates[i].second)) chosen = int(i);
        EXPECT_EQ(chosen, r.chosen);
    }
}

// A gap is the balance minus the discounted price; only negative gaps count, and the one nearest
// zero wins. With 100 coins, 150 gives -50, 120 improves it to -20, and 90 leaves 10 coins over
// and is refused.
TEST(IGMCatalogueChoosers, ShortfallPicksTheClosestUnaffordableByDiscountedSixtyFourBitGaps) {
    s::ShortfallChooser perks({100, 0}, 0, 0, true, true);
    EXPECT_TRUE(perks.Offer(150, -1));
    EXPECT_TRUE(perks.Offer(120, -1));
    EXPECT_FALSE(perks.Offer(90, -1)) << "already affordable";
    EXPECT_FALSE(perks.Offer(120, -1)) << "an equal gap never replaces";
    EXPECT_EQ(perks.bestCoinGap(), -20);

    // The fourth argument turns the coin search off, so 150 coins against 100 is ignored, while 30
    // gold against 10 gives -20.
    s::ShortfallChooser goldOnly({100, 10}, 0, 0, false, true);
    EXPECT_FALSE(goldOnly.Offer(150, -1)) << "coins not searched";
    EXPECT_TRUE(goldOnly.Offer(150, 30));
    EXPECT_EQ(goldOnly.bestGoldGap(), -20);

    // A discount of 0.5 halves the coin price before the gap is taken: 300 becomes 150, which is
    // 50 more than the purse.
    s::ShortfallChooser discounted({100, 0}, 0.5f, 0, true, true);
    EXPECT_FALSE(discounted.Offer(150, -1)) << "75 after the discount is affordable";
    EXPECT_TRUE(discounted.Offer(300, -1));
    EXPECT_EQ(discounted.bestCoinGap(), -50);

    // A deeply negative balance: gaps pass below INT_MIN. The first candidate wins by gold and
    // leaves its coin gap (about -4.1e9) as the best; a closer coin gap must still beat it.
    s::ShortfallChooser debt({-2147483000, 0}, 0, 0, true, true);
    EXPECT_TRUE(debt.Offer(2000000000, 10));
    // The cast comes before the subtraction, so the expected value is itself computed in 64 bits.
    EXPECT_EQ(debt.bestCoinGap(), int64_t(-2147483000) - 2000000000);
    // This gap is -2147484000, just below INT_MIN. Held in 32 bits it would wrap to a positive
    // number and the item would look affordable.
    EXPECT_TRUE(debt.Offer(1000, -1));
    EXPECT_EQ(debt.bestCoinGap(), int64_t(-2147483000) - 1000);
}

// An upgrade's index is its level minus one, so index 1 finds the upgrade with level 2 at 100/5.
TEST(IGMCatalogueLevels, LevelArithmeticStaysInSixtyFourBits) {
    igm_catalogue_test::CatalogueSim c;
    qs::catalogue::WeaponType& pistol = c.Weapon("Pistol");
    int coins = 0, gold = 0;
    EXPECT_TRUE(s::PricesAtIndex(pistol, 1, coins, gold));
    EXPECT_EQ(coins, 100);
    EXPECT_EQ(gold, 5);
    // A missing level also resets both outputs to -1, so the 100/5 from the previous call does not
    // linger.
    EXPECT_FALSE(s::PricesAtIndex(pistol, 7, coins, gold));
    EXPECT_EQ(coins, -1);
    EXPECT_EQ(s::LevelNumberForIndex(pistol, 0), 1);
    EXPECT_EQ(s::LevelNumberForIndex(pistol, 2), 3);
    // With no upgrade at index 9 the index itself comes back, not 10.
    EXPECT_EQ(s::LevelNumberForIndex(pistol, 9), 9);

    pistol.upgrades[0]->level = INT_MIN;
    EXPECT_FALSE(s::PricesAtIndex(pistol, INT_MAX, coins, gold)) << "INT_MIN - 1 wraps to INT_MAX in 32 bits";
    c.Own("Pistol", 0);
    // Only the base is owned, and the upgrade with the extreme level must not raise the result.
    EXPECT_EQ(s::HighestOwnedLevel(c.profile(), pistol), 1);
    EXPECT_FALSE(s::OwnedAt(c.profile(), "Pistol", int64_t(INT_MIN) - 1));
}

// The result is an index, or -1 when nothing is left to buy. The purse plays no part: it is not
// passed in, and it stays empty throughout.
TEST(IGMCatalogueLevels, LowestLevelSkipsOwnedLockedAndUnsoldLevels) {
    igm_catalogue_test::CatalogueSim c;
    qs::catalogue::WeaponType& pistol = c.Weapon("Pistol");
    EXPECT_EQ(s::LowestLevelToBuy(c.profile(), pistol, 0), 0);
    c.Own("Pistol", 0);
    pistol.upgrades[0]->starPrice = 5;
    c.Stars(10);
    EXPECT_EQ(s::LowestLevelToBuy(c.profile(), pistol, s::TotalStars()), 1);
    // Four stars fall short of the 5 that upgrade 1 now asks. Upgrade 2 drops to 0 stars so that
    // the search can step over the locked level and land on index 2.
    c.Stars(4);
    pistol.upgrades[1]->starPrice = 0;
    EXPECT_EQ(s::LowestLevelToBuy(c.profile(), pistol, s::TotalStars()), 2) << "upgrade 1 locked by stars";
    // This level already has a gold price of -1, so removing the coin price leaves it unsold in
    // both currencies.
    pistol.upgrades[1]->coinPrice = -1;
    EXPECT_EQ(s::LowestLevelToBuy(c.profile(), pistol, s::TotalStars()), -1) << "upgrade 2 not sold";
}

// The same vector is passed to each call, and the checks rely on every call replacing its contents
// instead of appending.
TEST(IGMCatalogueLevels, AttachmentCandidatesFollowTheLevelTheyBelongTo) {
    igm_catalogue_test::CatalogueSim c;
    std::vector<s::AttachmentCandidate> out;
    EXPECT_FALSE(s::EquippedWeaponAttachments(c.profile(), out)) << "nothing equipped";
    c.Own("Pistol", 0);
    ASSERT_TRUE(s::EquippedWeaponAttachments(c.profile(), out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].attachment->uniqueTag, "SIGHT");
    c.OwnAttachment("Pistol", 0, "SIGHT");
    s::EquippedWeaponAttachments(c.profile(), out);
    EXPECT_TRUE(out.empty());

    // Owning index 1 also equips it, which moves the candidates from the base's SIGHT to level 2's
    // GRIP.
    c.Own("Pistol", 1);
    s::EquippedWeaponAttachments(c.profile(), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].attachment->uniqueTag, "GRIP");
    EXPECT_EQ(out[0].levelIndex, 1);
    c.OwnAttachment("Pistol", 1, "GRIP");
    s::EquippedWeaponAttachments(c.profile(), out);
    EXPECT_EQ(out.size(), 1u) << "above the base, owned ones stay candidates";

    const qs::catalogue::WeaponType& pistol = c.Weapon("Pistol");
    EXPECT_EQ(s::HighestOwnedLevel(c.profile(), pistol), 2);
    // Takes a level number, not an index: 2 means index 1, where GRIP is already owned. Unlike the
    // equipped weapon's search above, this one leaves owned attachments out.
    s::HighestLevelAttachments(c.profile(), pistol, 2, out);
    EXPECT_TRUE(out.empty()) << "GRIP is owned at index 1";
    s::HighestLevelAttachments(c.profile(), pistol, -1, out);
    EXPECT_TRUE(out.empty());
}

TEST(IGMCatalogueLevels, PerkCandidatesLeaveOutShopsBonusSlotsStaminaAndBoughtOnes) {
    igm_catalogue_test::CatalogueSim c;
    // Stamina the player could refill, so that only its group keeps the Stamina perk out.
    qs::StaminaBridge::Instance()->GetStaminaSaveData().SetCurrentStaminaLeft(0);
    // Confirms the setup: the profile itself would sell the Stamina perk, so its absence from the
    // list below is not due to a refusal there.
    ASSERT_TRUE(c.profile().CanItemBeBought(qs::catalogue::ConsumedEffect::Stamina, &c.Perk("STAMINA")));
    std::vector<std::string> tags;
    s::ForEachPerkCandidate(c.cat(), c.profile(),
                            [&](const auto&, const auto& perk) { tags.push_back(perk.uniqueTag); });
    // Comparing vectors checks the order as well as the content.
    EXPECT_EQ(tags, (std::vector<std::string>{"P150", "P120", "P90"}));
    c.Perk("P120").comingSoon = true;  // the profile refuses it
    // The callback appends, so the first run's tags have to go before the second.
    tags.clear();
    s::ForEachPerkCandidate(c.cat(), c.profile(),
                            [&](const auto&, const auto& perk) { tags.push_back(perk.uniqueTag); });
    EXPECT_EQ(tags, (std::vector<std::string>{"P150", "P90"}));
}

}  // namespace igm_catalogue_search_test

// Endless records, weekly validity, and the refunds of withdrawn items.
#include <gtest/gtest.h>

#include "profile/reimbursement_container.hpp"
#include "tests/profile/profile_fixture.hpp"
#include "tests/profile/save_format_fixture.hpp"

namespace {

using qs::profile::EndlessSaveData;
using save_test::kNowText;
using save_test::SaveSim;

// A fresh record marks "no earlier best" with -1 and gives its four times one shared starting
// value.
TEST(EndlessRecordsTest, NewRecordsAndBests) {
    auto sim = profile_test::bare_sim();
    EndlessSaveData e;
    EXPECT_EQ(e.LastHighestWaveReached, -1);
    EXPECT_EQ(e.TimeHighestWaveReached, e.TimeLastEndlessPerkBought);
    EXPECT_EQ(e.LastEndlessPlayTime, e.WeeklySubmitTimestamp);
    EXPECT_EQ(e.TimeHighestWaveReached, e.WeeklySubmitTimestamp);
    e.HighestWaveReached = 15;
    // The new value replaces the best even when it is lower: 12 overwrites 15, and the displaced
    // 15 moves to LastHighestWaveReached.
    e.RegisterHighestWaveReached(12);
    EXPECT_EQ(e.HighestWaveReached, 12);
    EXPECT_EQ(e.LastHighestWaveReached, 15);
}

TEST(EndlessRecordsTest, WeeklyValidityFollowsLeaderboardWeeks) {
    const eng::DateTime start = eng::DateTime::from_ymdhms(2014, 2, 3);
    // 600 whole weeks of 168 hours after the start, so weekStart lies exactly on a week boundary.
    // That makes the next rows sharp: 100 hours later is the same week, 168 hours later is the
    // next one, and one hour earlier is the one before.
    const eng::DateTime weekStart = start.add_seconds(168.0 * 3600 * 600);
    EXPECT_TRUE(EndlessSaveData::IsSameWeek(weekStart, weekStart.add_seconds(3600 * 100), start, 168));
    EXPECT_FALSE(EndlessSaveData::IsSameWeek(weekStart, weekStart.add_seconds(3600 * 168), start, 168));
    EXPECT_FALSE(EndlessSaveData::IsSameWeek(weekStart, weekStart.add_seconds(-3600), start, 168));
    // A week length of zero or less switches the comparison off: with 0, two times 1000 hours
    // apart still count as the same week.
    EXPECT_TRUE(EndlessSaveData::IsSameWeek(weekStart, weekStart.add_seconds(-3600 * 1000), start, 0));
    EXPECT_TRUE(EndlessSaveData::IsSameWeek(weekStart, weekStart, start, -5));

    // The profile's question reads the server clock: a fresh submission is current.
    auto sim = profile_test::bare_sim();
    EndlessSaveData e;
    e.RegisterWeeklyData(10, 50, 2);
    EXPECT_TRUE(e.IsWeeklyDataStillValid());
    // Going back a full 168 hours leaves the current week wherever in it the clock stands; a
    // shorter step could stay inside it.
    e.WeeklySubmitTimestamp = e.WeeklySubmitTimestamp.add_seconds(-3600.0 * 168);
    EXPECT_FALSE(e.IsWeeklyDataStillValid());
}

TEST(RefundsTest, PriceTablesAndEndlessLevels) {
    SaveSim s;
    qs::CustomisationPlayer& p = s.profile();
    auto& r = *p.reimbursementSaveData;
    struct Case {
        const char* tag;
        int coins, gold;
    };
    // Coins and gold are separate prices, and one tag can owe both, as PRK_BAG_CONTENTS_4 does.
    // Tags without a price owe nothing, and neither does a level number too big for 32 bits. Extra
    // underscores do not hide the level: the tag ending in 3 still pays 3 gold.
    for (Case c : {Case{"PRK_HEAD_START_4", 0, 10},
                   {"PRK_HEAD_START_1", 0, 1},
                   {"PRK_BAG_CONTENTS_4", 5000, 2},
                   {"PRK_SAVE_ME", 2500, 0},
                   {"PRK_PUNCH_ENDLESS_X", 0, 0},
                   {"PRK_KICK_ENDLESS_99999999999", 0, 0},
                   {"__PRK_HEAD_START__3", 0, 3},
                   {"NOT_A_PERK", 0, 0}}) {
        // Each row starts from zero, so that the amounts checked belong to its own tag and not to
        // the rows before it.
        r.ResetOutstanding();
        r.RefundEndlessPerk(p, c.tag);
        EXPECT_EQ(r.CoinsOutstanding, c.coins) << c.tag;
        EXPECT_EQ(r.GoldOutstanding, c.gold) << c.tag;
    }
    r.ResetOutstanding();
    r.RefundTattooPerk(p, "TTO_THUG_POWER");
    EXPECT_EQ(r.GoldOutstanding, 4);

    // Vests pay at once as earned currency: gold when priced in gold, else coins.
    p.currentCoins = p.currentGold = 0;
    // The two vests bring 3 gold and 1500 coins, the same amounts the version 11 save yields in
    // the next test. The permanent perk therefore accounts for the other 25 of the 28 gold.
    r.RefundVest(p, "VEST_LVL_2");
    r.RefundVest(p, "VEST_LVL_1");
    r.RefundPermanentPerk(p, "SU_FLR_CASH_BONUS");
    r.RefundPermanentPerk(p, "VEST_LVL_1");  // not a permanent perk
    EXPECT_EQ(p.currentGold, 28);
    EXPECT_EQ(p.currentCoins, 1500);

    // Endless progress: wave 20 or more, with a dojo level and a weapon level worth refunding.
    p.dojoSkills->attackLevel = 2;
    p.dojoSkills->UpdateSkillMultipliers();
    p.AcceptWeaponLevel("RPG", 0, "", false);
    // The rows fit 10 gold from wave 20 plus 1 for each further full ten waves: wave 29 gives 10,
    // wave 35 gives 10 + 1, and wave 100 gives 10 + 8. Wave 19 is just short and gives nothing.
    for (auto [wave, gold] : {std::pair{19, 0}, {29, 10}, {35, 11}, {100, 18}}) {
        r.ResetOutstanding();
        p.endlessSaveData->HighestWaveReached = wave;
        r.RefundEndlessProgress(p);
        EXPECT_EQ(r.GoldOutstanding, gold) << wave;
    }
    // The wave is still 100 and the dojo level still 2, yet without a weapon the refund drops from
    // 18 to 0: the dojo level alone is not enough.
    p.ownedWeapons().clear();
    r.ResetOutstanding();
    r.RefundEndlessProgress(p);
    EXPECT_EQ(r.GoldOutstanding, 0);
}

TEST(RefundsTest, LoadsRefundWithdrawnPermanentPerksAndOldVests) {
    {
        // The vest flag is already True in this text, so the gold gained comes from the two perks
        // alone: 1 stored + 11 refunded = 12. The perks are taken off the profile as they are
        // paid.
        SaveSim s(
            "Version|13|Gold|1|PermanentBuff|SU_XP_BONUS|PermanentBuff|SU_WPN_DUR|"
            "HasRecievedVestReimbursement|True");
        qs::CustomisationPlayer& p = s.profile();
        EXPECT_TRUE(p.permanentUpgrades.empty());
        EXPECT_EQ(p.currentGold, 12);
        EXPECT_TRUE(p.reimbursementSaveData->HasRecievedPermanentPerkReimbursement);
    }
    {
        // Without a vest flag, the load pays for both vests on top of the stored 10 coins: 10 +
        // 1500 = 1510, and 3 gold.
        SaveSim s("Version|11|Coins|10|Clothes|VEST_LVL_2^5|Clothes|VEST_LVL_1^3");
        EXPECT_EQ(s.profile().currentGold, 3);
        EXPECT_EQ(s.profile().currentCoins, 1510);
        EXPECT_TRUE(s.profile().reimbursementSaveData->HasRecievedVestReimbursement);
    }
}

TEST(RefundsTest, OutstandingAmountsArePaidOnceAccepted) {
    // The date lies after the simulated clock, which stands at 12/19/2026, so it has not passed
    // when the save is loaded.
    const std::string perks = std::string("TattooPerks^TattooBuff^0^") + "12/31/2026 00:00:00" + "^5^PRK_REFUND";
    // Both older refunds are flagged as done, which leaves the endless ones. Wave 35 with a dojo
    // level and a weapon owes 11 gold, as in the table above. PRK_REFUND sits in three places: a
    // temporary upgrade, a found upgrade and a tattoo slot.
    SaveSim s(
        "Version|13|HasRecievedPermanentPerkReimbursement|True|HasRecievedVestReimbursement|True|"
        "EndlessHighestWave|35|DojoSkills|2^0^1^0|Weapon|RPG|0-3|0|||"
        "TemporaryBuff|Floors|1|1|PRK_REFUND|FoundUpgrade|PRK_REFUND|Tattoo|T1|" +
        perks);
    qs::CustomisationPlayer& p = s.profile();
    auto& r = *p.reimbursementSaveData;
    // The refundable perk has no price of its own; only endless progress is owed.
    EXPECT_EQ(r.GoldOutstanding, 11);
    const int coins = r.CoinsOutstanding, gold = r.GoldOutstanding;
    // A refund not yet accepted must survive a save and load unchanged, neither lost nor added a
    // second time. The reference r is used after Load, so this relies on the profile keeping the
    // same reimbursement object.
    p.ForceSave();
    p.Load();
    EXPECT_EQ(r.CoinsOutstanding, coins);
    EXPECT_EQ(r.GoldOutstanding, gold);

    qs::ReimbursementContainer screen;
    EXPECT_TRUE(screen.IsCustomisationPlayerReady());
    EXPECT_TRUE(screen.HasReimbursementsAvailable());
    EXPECT_EQ(screen.OutstandingGoldString(), "[FFFFFF]^[-][FBC321]11[-]");
    // The amounts are set by hand from here on. 1500 shows the thousands separator, and these
    // values, not the computed 11 gold, are what the award pays out below.
    r.CoinsOutstanding = 1500;
    EXPECT_EQ(screen.OutstandingCashString(), "[FFFFFF]{[-][D8D4D5]1,500[-]");
    r.GoldOutstanding = 25;
    EXPECT_EQ(screen.OutstandingGoldString(), "[FFFFFF]^[-][FBC321]25[-]");

    // Each place that held PRK_REFUND has queued one entry, and the queues wait for the award.
    // ASSERT stops the test here, as the removal checks below mean nothing if an entry was never
    // queued.
    ASSERT_EQ(r.temporaryUpgradesToRemove.size(), 1u);
    ASSERT_EQ(r.foundUpgradesToRemove.size(), 1u);
    ASSERT_EQ(r.tattooUpgradesToRemove.size(), 1u);
    const int goldBefore = p.currentGold, coinsBefore = p.currentCoins;
    screen.AwardReimbursement();
    EXPECT_EQ(p.currentGold, goldBefore + 25);
    EXPECT_EQ(p.currentCoins, coinsBefore + 1500);
    EXPECT_FALSE(screen.HasReimbursementsAvailable());
    EXPECT_TRUE(p.temporaryUpgrades.empty());
    EXPECT_TRUE(p.foundUpgrades.empty());
    // The tattoo itself must stay owned with only its slot emptied. The counter keeps the loop
    // from passing silently if T1 is gone.
    int tattoosSeen = 0;
    for (const auto& tattoo : p.ownedTattoos())
        if (tattoo->uniqueTag == "T1") {
            ++tattoosSeen;
            EXPECT_EQ(tattoo->GetSlotsFilled(), 0);
        }
    EXPECT_EQ(tattoosSeen, 1);
    EXPECT_TRUE(r.temporaryUpgradesToRemove.empty() && r.foundUpgradesToRemove.empty() &&
                r.tattooUpgradesToRemove.empty());
    EXPECT_TRUE(r.HasRecievedEndlessPerkReimbursement && r.HasRecievedEndlessTattooPerkReimbursement &&
                r.HasRecievedEndlessProgressReimbursement);
    // The same kind of reload that kept the debt before the award must now bring none back.
    p.ForceSave();
    p.Load();
    EXPECT_FALSE(screen.HasReimbursementsAvailable());
}

}  // namespace

// Currencies with their reports, experience levels and dojo skills.
#include <gtest/gtest.h>

#include <climits>

#include "analytics/core/analytics_submitter.hpp"
#include "core/event_distributor.hpp"
#include "frontend/frontend_notifications.hpp"
#include "levels/level_manager.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using profile_test::ProfileSim;
using qs::AnalyticsSubmitter;
using qs::RecordedAnalyticsEvent;
using SkillType = qs::CustomisationPlayer::SkillType;

// Thresholds for levels 2, 3 and 4: below 100 points is level 1, and from 600 on the level stays
// at 4.
auto table() { return std::make_shared<const std::vector<int>>(std::vector<int>{100, 300, 600}); }

// The result points into the event's own attributes, so it is valid only while that event lives.
// The first match wins, and an absent key gives null.
const std::string* attr(const RecordedAnalyticsEvent& e, std::string_view key) {
    for (const auto& [k, v] : e.attributes)
        if (k == key) return &v;
    return nullptr;
}

TEST(ExperienceTest, LevelsProportionsAndLevelUpTests) {
    auto sim = profile_test::bare_sim();
    qs::profile::PlayerXPState xp(table());
    struct Case {
        int xp, level;
    };
    // Reaching a threshold exactly is enough for the level, hence 99 against 100. Points far
    // beyond the last threshold stay at level 4.
    for (Case c : {Case{99, 1}, {100, 2}, {600, 4}, {10000, 4}}) {
        EXPECT_EQ(qs::profile::PlayerXPState::CalculateLevelFromXP(c.xp, *table()), c.level) << c.xp;
        xp.SetXPRaw(c.xp);
        EXPECT_EQ(xp.GetCurrentLevel(), c.level) << c.xp;
    }
    // Level 2 runs from 100 to 300, so 200 is (200 - 100) / (300 - 100), or half way. At the last
    // threshold there is no next level and the proportion is fixed at 1.
    xp.SetXPRaw(200);
    EXPECT_FLOAT_EQ(xp.GetPropToNextLevel(), 0.5f);
    xp.SetXPRaw(600);
    EXPECT_FLOAT_EQ(xp.GetPropToNextLevel(), 1.0f);
    EXPECT_FALSE(xp.WouldLevelUp(1000000));  // highest level
    // 90 + 10 reaches the threshold of 100 exactly, while 90 + 9 stops at 99.
    xp.SetXPRaw(90);
    EXPECT_TRUE(xp.WouldLevelUp(10));
    EXPECT_FALSE(xp.WouldLevelUp(9));

    // The cutoff allows one level per call: from 0 the next threshold is 100, so a gain of 1000 is
    // cut to end one point past it, at 101, instead of running on to level 4.
    xp.SetXPRaw(0);
    xp.AddXPWithLevelCutoff(1000);
    EXPECT_EQ(xp.GetXPRaw(), 101);
    EXPECT_EQ(xp.GetCurrentLevel(), 2);
    // Sums stop at the 32-bit limit instead of wrapping.
    xp.SetXPRaw(INT_MAX - 5);
    xp.AddXP(100);
    EXPECT_EQ(xp.GetXPRaw(), INT_MAX);
    xp.SetXPRaw(INT_MAX - 5);
    xp.ApplyXPPurchaseBonus(1e30f);
    EXPECT_EQ(xp.GetXPRaw(), INT_MAX);
}

// A profile on the short threshold table, in a world that holds the button object the queue is
// expected to receive. Without a queue the pointer stays null, so only tests that ask for one may
// use it.
struct LevelUpScene {
    ProfileSim ps;
    qs::FrontendNotificationQueue* queue = nullptr;
    explicit LevelUpScene(bool withQueue) {
        ps.profile().playerXPState = std::make_shared<qs::profile::PlayerXPState>(table());
        ps.sim().world().create_object("Button_LevelUp");
        if (withQueue)
            queue = ps.sim().world().create_object("NotificationQueue")->add<qs::FrontendNotificationQueue>();
    }
    // Counts log lines by exact text, which gives a measure of level-ups that works with or
    // without a queue object.
    int queued_lines() const {
        int n = 0;
        for (const auto& r : ps.sim_->log()) n += r.text == "Queue level up";
        return n;
    }
};

TEST(ExperienceTest, EachLevelGainedIsHandedToTheQueueAndReadOnce) {
    LevelUpScene s(true);
    qs::CustomisationPlayer& p = s.ps.profile();
    p.isSaveDirty = false;
    // 350 points pass both 100 and 300, so one call gains two levels and must produce two log
    // lines and two queue entries.
    p.AddXP(350);
    EXPECT_EQ(p.GetCurrentLevel(), 3);
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_EQ(s.queued_lines(), 2);
    ASSERT_EQ(s.queue->HandedOver().size(), 2u);
    EXPECT_EQ(s.queue->HandedOver()[0].get()->name(), "Button_LevelUp");
    // Reading the flag clears it, so the same question gives true and then false. A second reader
    // would miss the level-up.
    EXPECT_TRUE(p.GetHasJustLeveled());
    EXPECT_FALSE(p.GetHasJustLeveled());

    // A bonus is a floored share of what is held; below one point nothing, but still a change.
    p.playerXPState->SetXPRaw(30);
    // 5% of 30 is 1.5, floored to 1, which gives 31. Further down, 5% of 19 is 0.95, floored to 0,
    // so the points stay put while the profile is still marked for saving.
    p.ApplyXPPurchaseBonus(0.05f);
    EXPECT_EQ(p.playerXPState->GetXPRaw(), 31);
    p.playerXPState->SetXPRaw(19);
    p.isSaveDirty = false;
    p.ApplyXPPurchaseBonus(0.05f);
    EXPECT_EQ(p.playerXPState->GetXPRaw(), 19);
    EXPECT_TRUE(p.isSaveDirty);
    // Zero and negative amounts leave the points alone, so experience cannot be taken away through
    // this call.
    p.AddXP(0);
    p.AddXP(-5);
    EXPECT_EQ(p.playerXPState->GetXPRaw(), 19);
}

TEST(ExperienceTest, LevelUpWithoutAQueueStillCounts) {
    LevelUpScene s(false);
    s.ps.profile().AddXP(350);
    // The log line and the just-levelled flag do not depend on a queue being present.
    EXPECT_EQ(s.queued_lines(), 2);
    EXPECT_TRUE(s.ps.profile().GetHasJustLeveled());
}

TEST(CurrencyTest, EarnedCoinsReportToChallengesAndAnalytics) {
    ProfileSim ps;
    qs_analytics_test::AnalyticsSession analytics(ps.sim());
    qs::CustomisationPlayer& p = ps.profile();
    std::vector<qs::GameplayEventPtr> received;
    qs::EventDistributor::Instance()->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([&](qs::GameplayEventPtr e) { received.push_back(e); }));
    EXPECT_TRUE(qs::LevelManager::Instance()->SetLatestCompletedLevelData(1, 2, 3));
    // Drops whatever the setup recorded, so that index 0 below is the earning itself.
    analytics.record.clear();

    p.AddCoinEarned(250);
    EXPECT_EQ(p.GetCurrentCoins(), 250);
    EXPECT_TRUE(received.empty());  // delivered at the end of the frame
    ps.sim().step();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->type, qs::GameplayEvent::Type::Collect);
    // Given a pointer, any_cast returns null on a type mismatch instead of throwing, so a wrong
    // payload type fails at the assertion below.
    const auto* thing = std::any_cast<qs::GameplayEvent::PurchasedThing>(&received[0]->additionalInfo);
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(*thing, qs::GameplayEvent::PurchasedThing::Cash);
    EXPECT_EQ(received[0]->secondarySuccesses, 250);

    // The provider hears the earning first, then the event with the balance after it.
    ASSERT_EQ(analytics.record.size(), 2u);
    EXPECT_EQ(analytics.record[0].operation, qs::AnalyticsProviderOperation::SubmitCurrencyEarned);
    EXPECT_EQ(analytics.record[0].currency, "Cash");
    EXPECT_EQ(analytics.record[0].amount, 250);
    const RecordedAnalyticsEvent& e = analytics.record[1].event;
    EXPECT_EQ(e.name, "currency_given.Cash");
    // The lists are compared whole and in order, so an added, missing or moved attribute fails the
    // test, not just a wrong value.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"session_id", *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue()},
        {"cash_earned", "250"},
        {"player_level", "1"},
        {"campaign_progress", "D02_T03_F04"},  // the latest completed floor, counted from 1
        {"time_of_day", "12.00"},
        {"total_current_currency", "250"}};
    EXPECT_EQ(e.attributes, expected);

    p.AddGoldEarned(5);
    ps.sim().step();
    EXPECT_EQ(received.size(), 1u);  // gold sends no challenge report
    EXPECT_EQ(analytics.Named().back().name, "currency_given.Gold");
    EXPECT_EQ(*attr(analytics.Named().back(), "total_current_currency"), "5");
    EXPECT_EQ(p.GetCurrentGold(), 5);

    // A negative earning is accepted and subtracts: 250 - 50 leaves 200.
    p.AddCoinEarned(-50);
    EXPECT_EQ(p.GetCurrentCoins(), 200);
    // The balance starts 10 below INT_MAX, so adding 100 has to stop at the limit. The gold check
    // mirrors this at the lower end, where INT_MIN + 1 less 10 stops at INT_MIN.
    p.currentCoins = 2147483637;
    p.AddCoinEarned(100);
    EXPECT_EQ(p.GetCurrentCoins(), INT_MAX);
    p.currentGold = INT_MIN + 1;
    p.AddGold(-10);
    EXPECT_EQ(p.GetCurrentGold(), INT_MIN);
}

TEST(CurrencyTest, WithNoFloorCompletedTheEarningReportsTheUnsetProgress) {
    ProfileSim ps;
    qs_analytics_test::AnalyticsSession analytics(ps.sim());
    ps.profile().AddCoinEarned(20);
    ASSERT_EQ(analytics.Named().size(), 1u);
    // Completed floors are counted from 1 in this text, so all zeros cannot be mistaken for the
    // very first floor, which would read D01_T01_F01.
    EXPECT_EQ(*attr(analytics.Named()[0], "campaign_progress"), "D00_T00_F00");
    EXPECT_EQ(*attr(analytics.Named()[0], "total_current_currency"), "20");
}

TEST(CurrencyTest, BoughtGoldIsSavedAtOnceAndReportedAsAPurchase) {
    ProfileSim ps;
    qs_analytics_test::AnalyticsSession analytics(ps.sim());
    qs::CustomisationPlayer& p = ps.profile();
    // The counter is raised before it is reported, so starting from 4 makes this purchase number 5
    // in both events.
    AnalyticsSubmitter::IAPPurchaseID() = 4;
    const int saves = ps.sim().prefs().save_count();
    const std::string before = ps.sim().prefs().get_string("CustomisationState");

    p.AddGoldBought(50, 4.99f, "GOLD_50");
    EXPECT_EQ(p.GetCurrentGold(), 50);
    EXPECT_GT(ps.sim().prefs().save_count(), saves);
    // The stored text has to differ as well, since a higher save count alone would not show that
    // the profile was written.
    EXPECT_NE(ps.sim().prefs().get_string("CustomisationState"), before);
    EXPECT_EQ(AnalyticsSubmitter::IAPPurchaseID(), 5);
    EXPECT_EQ(AnalyticsSubmitter::ConvertedGoldID(), 5);
    const std::vector<RecordedAnalyticsEvent> sent = analytics.Named();
    // One purchase sends two events: a general one for the currency, then one named after the
    // product.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "purchase.Gold_IAP_Any");
    EXPECT_EQ(*attr(sent[0], "gold_purchased_id"), "GOLD_50");
    EXPECT_EQ(*attr(sent[0], "iap_purchase_id"), "5");
    EXPECT_EQ(*attr(sent[0], "converted_guid"), "5");
    EXPECT_EQ(*attr(sent[0], "total_current_currency"), "50");
    EXPECT_EQ(sent[1].name, "purchase.GOLD_50");
    EXPECT_EQ(*attr(sent[1], "gold_purchased"), "50");
    EXPECT_EQ(*attr(sent[1], "iap_purchase_id"), "5");
    EXPECT_EQ(*attr(sent[1], "payment_provider"), "Google");
    EXPECT_EQ(*attr(sent[1], "local_currency"), "£");
    // The store's float price is reported as the price paid, not its binary neighbour.
    EXPECT_EQ(*attr(sent[1], "local_cost"), "4.99");
    EXPECT_EQ(*attr(sent[0], "time_of_day"), *attr(sent[1], "time_of_day"));

    // Coins draw on the same purchase counter as gold, so this purchase is number 6 and the
    // converted cash ID takes that value.
    p.AddCoinBought(1000, 0.99f, "CASH_1000");
    EXPECT_EQ(AnalyticsSubmitter::ConvertedCashID(), 6);
    ASSERT_EQ(analytics.Named().size(), 4u);
    EXPECT_EQ(analytics.Named()[2].name, "purchase.Cash_IAP_Any");
    EXPECT_EQ(*attr(analytics.Named()[2], "cash_purchased_id"), "CASH_1000");
    EXPECT_EQ(*attr(analytics.Named()[2], "converted_guid"), "6");
    EXPECT_EQ(analytics.Named()[3].name, "purchase.CASH_1000");
    EXPECT_EQ(*attr(analytics.Named()[3], "cash_purchased"), "1000");
    EXPECT_EQ(*attr(analytics.Named()[3], "local_cost"), "0.99");
    // Buying tickets adds no named event, so the count stays at the four from gold and coins.
    p.AddTicketBought(5, 1, "t");
    EXPECT_EQ(analytics.Named().size(), 4u);
}

// Adds one skill level whose parts are numbered from 0, one for each display value; an empty list
// makes a level with no parts. The multiplier is 1 + 0.1 * (level * 3 + part), so level 2 part 0
// gets 1.6, and part IDs look like L2P1A for attack or L1P0D for defence.
void add_dojo(qs::CustomisationMgr& c, SkillType type, int level, std::string levelId, std::vector<int> displays) {
    auto item = std::make_shared<qs::catalogue::DojoSkillData>();
    item->skillType = type;
    item->skillLevel = level;
    item->swrveID = std::move(levelId);
    for (int part = 0; part < int(displays.size()); ++part) {
        auto prop = std::make_shared<qs::catalogue::DojoSkillProp>();
        prop->skillPart = part;
        prop->multiplier = 1.0f + 0.1f * float(level * 3 + part);
        prop->displayValue = displays[size_t(part)];
        prop->swrveID =
            "L" + std::to_string(level) + "P" + std::to_string(part) + (type == SkillType::Attack ? "A" : "D");
        item->proportions.push_back(prop);
    }
    c.allDojoSkillDatas.push_back(item);
}

TEST(DojoTest, UpgradesWalkPartsThenLevels) {
    ProfileSim ps;
    qs::CustomisationMgr& c = *ps.catalogue();
    qs::CustomisationPlayer& p = ps.profile();
    add_dojo(c, SkillType::Attack, 1, "ATK_L1", {110, 120, 130});
    add_dojo(c, SkillType::Defense, 1, "DEF_L1", {105});

    std::string id;
    // Part 2 is the last of the three in level 1, so the next upgrade needs level 2. While that is
    // absent the call answers "-1" and leaves the position unchanged.
    p.dojoSkills->attackPart = 2;
    p.UpgradeDojoSkill(SkillType::Attack, id);  // no level 2 yet
    EXPECT_EQ(id, "-1");
    int level = 0, part = 0;
    EXPECT_TRUE(p.GetCurrentSkill(level, part, SkillType::Attack));
    EXPECT_EQ(std::pair(level, part), std::pair(1, 2));

    add_dojo(c, SkillType::Attack, 2, "ATK_L2", {140, 150});
    add_dojo(c, SkillType::Attack, 3, "ATK_L3", {160, 170});
    // Entering a new level starts at part 0 and returns the ID of the level. The later step within
    // level 2 returns the ID of the part instead.
    p.UpgradeDojoSkill(SkillType::Attack, id);
    EXPECT_EQ(id, "ATK_L2");
    p.GetCurrentSkill(level, part, SkillType::Attack);
    EXPECT_EQ(std::pair(level, part), std::pair(2, 0));
    EXPECT_FLOAT_EQ(p.GetDojoSkillsAttackMultiplier(), 1.6f);
    // Figures within level 2: base is the last display value of level 1.
    EXPECT_EQ(p.GetDojoSkillsAttackDisplayValue(), 140);
    // Level 1 ends at 130, so the current figure is 140 - 130 = 10 and the next is 150 - 130 = 20.
    // The maximum is also 20 because part 1 is the last in this level.
    EXPECT_FLOAT_EQ(p.GetDojoSkillsDisplayAttackMultiplier(), 10);
    EXPECT_FLOAT_EQ(p.GetDojoSkillsNextAttackMultiplier(), 20);
    EXPECT_FLOAT_EQ(p.GetDojoSkillsMaxAttackMultiplier(), 20);
    p.UpgradeDojoSkill(SkillType::Attack, id);
    EXPECT_EQ(id, "L2P1A");

    p.dojoSkills->attackLevel = 3;
    p.dojoSkills->attackPart = 1;
    std::string attack, defense;
    // Unlike an upgrade, this reports the part ID for the position held. Defence was never moved,
    // so it is still at level 1 part 0.
    p.GetCurrentSwrveIDs(attack, defense);
    EXPECT_EQ(attack, "L3P1A");
    EXPECT_EQ(defense, "L1P0D");

    // A level with no parts counts as no item in the figures.
    add_dojo(c, SkillType::Defense, 2, "DEF_L2", {});
    // No item exists for level 3 and level 2 has no parts, so the increase is 0 and the display
    // value falls back to 100.
    p.dojoSkills->defenseLevel = 3;
    EXPECT_FLOAT_EQ(p.GetDojoSkillsNextDefenseMultiplier(), 0);
    EXPECT_EQ(p.GetDojoSkillsDefenseDisplayValue(), 100);
}

TEST(DojoTest, WithoutACatalogueNothingMovesAndFiguresAreDefaults) {
    auto sim = profile_test::bare_sim();
    qs::profile::DojoSkills dojo;
    // Starts with a text that is not the expected answer, so the check shows that the failed
    // upgrade really overwrites it.
    std::string id = "x";
    dojo.UpgradeSkill(SkillType::Attack, id);
    EXPECT_EQ(id, "-1");
    EXPECT_EQ(dojo.attackLevel, 1);
    EXPECT_EQ(dojo.GetAttackDisplayValue(), 100);
    EXPECT_EQ(dojo.GetDisplayDefenseMultiplier(), 0);
    EXPECT_EQ(dojo.GetNextAttackMultiplier(), 0);
    std::string a, d;
    dojo.GetCurrentSwrveIDs(a, d);
    // Both IDs are "-1", joined here into a single comparison.
    EXPECT_EQ(a + d, "-1-1");
}

}  // namespace

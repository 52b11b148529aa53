// The weapons shop's purchase reports: a weapon level's item and kind events, ammunition's
// item event named after its kind, a pattern's or attachment's gun-upgrade events, each followed
// or preceded by the any-purchase event; and the time spent on a menu item.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "analytics/events/menu_item_event.hpp"
#include "engine/testkit/sim.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

using qs::AnalyticsSubmitter;
using qs::PurchaseStatType;

std::string PurchaseAttribute(const qs::RecordedAnalyticsEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.attributes)
        if (k == key) return v;
    return "(none)";
}

std::vector<std::string> SubmittedNames(const qs_analytics_test::AnalyticsSession& session) {
    std::vector<std::string> names;
    for (const qs::RecordedAnalyticsEvent& e : session.Named()) names.push_back(e.name);
    return names;
}

TEST(WeaponShopPurchaseReports, EachKindSendsItsEventsInOrderUnderOnePurchaseNumber) {
    struct Case {
        const char* what;
        std::function<void()> submit;
        std::vector<std::string> names;
        const char* itemOfFirst;
        const char* countOfFirst;
    };
    const Case cases[] = {
        {"a weapon level",
         [] {
             AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Gun_Any, "wpn_shotgun", 1, true, 2500,
                                                   qs::OriginType::Shop, false);
         },
         {"game_purchase.wpn_shotgun", "game_purchase.Gun_Any", "game_purchase.Item_Any"},
         "wpn_shotgun",
         "1"},
        {"ammunition",
         [] {
             AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Gun_Ammo_Any, "ammo_shotgun_1", 5, true, 90,
                                                   qs::OriginType::Shop, false);
         },
         {"game_purchase.Gun_Ammo_Any", "game_purchase.Item_Any"},
         "ammo_shotgun_1",
         "5"},
        {"an attachment alone",
         [] {
             AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Gun_Attachment_Any, "att_choke", 1, true, 900,
                                                   qs::OriginType::Shop, false);
         },
         {"game_purchase.Item_Any"},
         "att_choke",
         "(none)"},
        {"a pattern for a gun",
         [] {
             AnalyticsSubmitter::SubmitGunUpgradePurchase("wpn_shotgun", PurchaseStatType::Gun_Pattern_Any, "pat_rust",
                                                          1, false, 6, qs::OriginType::Shop);
         },
         {"game_purchase.Item_Any", "game_purchase.wpn_shotgun_Upgrade", "game_purchase.Gun_Pattern_Any"},
         "pat_rust",
         "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Sim sim;
        qs_analytics_test::AnalyticsSession session(sim);
        c.submit();
        EXPECT_EQ(SubmittedNames(session), c.names);
        const std::vector<qs::RecordedAnalyticsEvent> named = session.Named();
        ASSERT_FALSE(named.empty());
        const qs::RecordedAnalyticsEvent& first = named.front();
        EXPECT_EQ(PurchaseAttribute(first, "InventoryItem"), c.itemOfFirst);
        EXPECT_EQ(PurchaseAttribute(first, "InventoryItemCount"), c.countOfFirst);
        for (const qs::RecordedAnalyticsEvent& e : named) EXPECT_EQ(PurchaseAttribute(e, "PurchaseId"), "1") << e.name;
    }
}

TEST(WeaponShopPurchaseReports, KindsOtherShopsReportStaySilentForNow) {
    eng::Sim sim;
    qs_analytics_test::AnalyticsSession session(sim);
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Upgrade_Attack_Any, "dojo_kick", 1, true, 10,
                                          qs::OriginType::Shop, false);
    EXPECT_TRUE(session.Named().empty());
    EXPECT_EQ(AnalyticsSubmitter::PurchaseID(), 0);
}

TEST(MenuItemAnalyticsEvent, NamesTheItemAndListsSessionTimeLevelAndProgress) {
    eng::Sim sim;
    qs::MenuItemAnalyticsEvent::Values event;
    event.namePostfix = "wpn_shotgun";
    event.SessionID = "S7";
    event.TimeSpentInMenu = 2.5;
    event.PlayerLevel = 4;
    event.progress = {1, 2, 3};
    const qs::RecordedAnalyticsEvent made = qs::RecordingAnalyticsProvider::Record(qs::MenuItemAnalyticsEvent(event));
    EXPECT_EQ(made.name, "Menu.wpn_shotgun");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"SessionID", "S7"}, {"TimeSpentInMenu", "2.5"}, {"PlayerLevel", "4"}, {"CampaignProgress", "D1_T2_F3"}};
    EXPECT_EQ(made.attributes, expected);
}

}  // namespace

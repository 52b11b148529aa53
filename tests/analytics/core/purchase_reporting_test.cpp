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

namespace {

using qs::AnalyticsSubmitter;
using qs::PurchaseStatType;

std::string PurchaseAttribute(const qs::RecordedAnalyticsEvent& e, const std::string& key) {
    for (const auto& [k, v] : e.attributes)
        if (k == key) return v;
    return "(none)";
}

std::vector<std::string> SubmittedNames() {
    std::vector<std::string> names;
    for (const qs::RecordedAnalyticsEvent& e : AnalyticsSubmitter::Submitted()) names.push_back(e.name);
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
        c.submit();
        EXPECT_EQ(SubmittedNames(), c.names);
        ASSERT_FALSE(AnalyticsSubmitter::Submitted().empty());
        const qs::RecordedAnalyticsEvent& first = AnalyticsSubmitter::Submitted().front();
        EXPECT_EQ(PurchaseAttribute(first, "InventoryItem"), c.itemOfFirst);
        EXPECT_EQ(PurchaseAttribute(first, "InventoryItemCount"), c.countOfFirst);
        for (const qs::RecordedAnalyticsEvent& e : AnalyticsSubmitter::Submitted())
            EXPECT_EQ(PurchaseAttribute(e, "PurchaseId"), "1") << e.name;
    }
}

TEST(WeaponShopPurchaseReports, KindsOtherShopsReportStaySilentForNow) {
    eng::Sim sim;
    AnalyticsSubmitter::SubmitAnyPurchase(PurchaseStatType::Upgrade_Attack_Any, "dojo_kick", 1, true, 10,
                                          qs::OriginType::Shop, false);
    EXPECT_TRUE(AnalyticsSubmitter::Submitted().empty());
    EXPECT_EQ(AnalyticsSubmitter::PurchaseID(), 0);
}

TEST(MenuItemAnalyticsEvent, NamesTheItemAndListsSessionTimeLevelAndProgress) {
    eng::Sim sim;
    namespace Attr = qs::AnalyticsAttributes;
    const qs::RecordedAnalyticsEvent made = qs::RecordingAnalyticsProvider::Record(qs::MenuItemAnalyticsEvent(
        "wpn_shotgun", Attr::SessionID(7), Attr::TimeSpentInMenu(qs::TimeSpanFromSeconds(2.5)), Attr::PlayerLevel(4),
        Attr::CampaignProgress(1, 2, 3)));
    EXPECT_EQ(made.name, "Menu.wpn_shotgun");
    const std::vector<std::pair<std::string, std::string>> expected = {{"session_id", "7"},
                                                                       {"time_spent_in_menu", "2.5"},
                                                                       {"player_level", "4"},
                                                                       {"campaign_progress", "D01_T02_F03"}};
    EXPECT_EQ(made.attributes, expected);
}

}  // namespace

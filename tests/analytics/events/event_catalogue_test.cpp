// The floor, combat, purchase, currency and tattoo events as the analytics service receives
// them: each class's name (with a sample postfix), its attribute ids in order, how it routes
// itself to a provider, and its tier. The rows are the contract's, written out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/core/recording_analytics_provider.hpp"
#include "analytics/events/currency_events.hpp"
#include "analytics/events/floor_events.hpp"
#include "analytics/events/iap_analytics_event.hpp"
#include "analytics/events/tattoo_perk_events.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"

namespace floor_purchase_catalogue_test {

namespace AA = qs::AnalyticsAttributes;
using Enemy = AA::EnemyTypeHit::EnemyType;
using qs::AnalyticsProviderOperation;

// Fixed arguments shared by many of the rows below. They sit at namespace scope, so the rows'
// lambdas can use them without capturing anything. The catalogue compares ids rather than values,
// but the 12 here does show up in the JSON expected by the last test.
const AA::SessionID kSession(12);
const AA::CampaignProgress kProgress(1, 1, 1);
const AA::FloorId kFloor(1, 2, 3, false);
const AA::TimeOfDay kTime(9, 30);
// Zero lengths are enough for the three running times, since the tests below expect nothing from
// them but their ids and places.
const AA::CumulativeGameTime kGame(qs::TimeSpan(0));
const AA::CumulativeMissionTime kMission(qs::TimeSpan(0));
const AA::CumulativeEndlessModeTime kEndless(qs::TimeSpan(0));
const AA::PlayerLevel kLevel(3);

// The enemy type decides the id, so Damage(Enemy::Ghoul) is expected as Ghoul_damage. The amount
// is always 1, because no row looks at it.
AA::EnemyDamageCaused Damage(Enemy type) { return AA::EnemyDamageCaused(type, 1); }

// "<name> <tier> <form> <id>,<id>,...", the form read from the provider calls the event makes.
std::string Describe(const qs::AnalyticsEvent& event) {
    // The provider writes its calls into this vector, so the vector is declared first and outlives
    // it. Submit finishes before the form is worked out from what was recorded.
    std::vector<qs::RecordedAnalyticsCall> record;
    qs::RecordingAnalyticsProvider provider(record);
    event.Submit(provider);
    // The question mark stays when the calls fit none of the known forms: no call at all, three or
    // more, or two in the wrong order. No expected row contains it, so such an event fails with a
    // readable text.
    std::string form = "?";
    if (record.size() == 1 && record[0].operation == AnalyticsProviderOperation::SubmitEvent) form = "named";
    // Both paired forms need the event itself as the second call, with the currency report before
    // it. The first call then tells spend from earned.
    if (record.size() == 2 && record[1].operation == AnalyticsProviderOperation::SubmitEvent) {
        if (record[0].operation == AnalyticsProviderOperation::SubmitCurrencyEarned) form = "earned";
        if (record[0].operation == AnalyticsProviderOperation::SubmitCurrencySpend) form = "spend";
    }
    // Anything other than TierOne is printed as TierTwo. The spaces belong to the format, so an
    // earned gold event starts "currency_given.Gold TierTwo earned " before its ids.
    std::string line = event.Name() + (event.Tier() == qs::StatTier::TierOne ? " TierOne " : " TierTwo ") + form + " ";
    // The comma goes before every id but the first, which leaves none at the end. Ids keep the
    // event's own order, so two swapped attributes make a different line.
    for (size_t i = 0; i < event.Attributes().size(); ++i) line += (i ? "," : "") + event.Attributes()[i]->Id();
    return line;
}

// The run of ids that the three floor completion rows have in common. It ends in a comma, so
// whatever is appended has to start with another id.
const std::string kFloorTail =
    "successful_evades,strikes_received,revive_count,time_taken,floor_success,secondary_objectives_completed,"
    "perks_active,items_used,enemies_killed,";

// Each row pairs a function that builds one event with the line Describe must give for it. A new
// event class needs a row here, with its ids in the order the event holds them.
TEST(EventCatalogue, EachClassHasItsNameAttributeOrderFormAndTier) {
    // This has to run before the loop at the end of the test, where the damage events are built
    // and their ids are read.
    register_game_types();  // the enemy types' names make the damage ids
    eng::Sim sim;           // texts are written in the device's culture
    // Here score_achieved follows enemies_killed directly. The first-time completion row uses this
    // same list although its tier differs.
    const std::string tierOneIds = "session_id,floor_number," + kFloorTail +
                                   "score_achieved,cumulative_game_time,cumulative_mission_time,"
                                   "cumulative_endlessmode_time";
    // This list differs from the one above by num_gun_used alone, which stands between
    // enemies_killed and score_achieved. That is the place where the event's row passes
    // NumSmartBombUsed.
    const std::string completedIds = "session_id,floor_number," + kFloorTail +
                                     "num_gun_used,score_achieved,cumulative_game_time,cumulative_mission_time,"
                                     "cumulative_endlessmode_time";
    // In these three names the postfix brings its own leading underscore: "Floor.Completed" and
    // "_D01_T02" give "Floor.Completed_D01_T02". A postfix without one would run into the word
    // before it.
    const std::string tierOne = "Floor.CompletedTierOne_D01_T02 TierOne named " + tierOneIds;
    const std::string completed = "Floor.Completed_D01_T02 TierTwo named " + completedIds;
    const std::string firstTime = "Floor.Completed_First_Time_D01_T02 TierTwo named " + tierOneIds;
    // The rows hold functions rather than finished events because an initializer list copies its
    // elements into the vector, and a unique_ptr can't be copied. It also means each event is
    // built only when its turn comes in the loop.
    const std::vector<std::pair<std::function<std::unique_ptr<qs::AnalyticsEvent>()>, std::string>> rows = {
        {[] {
             // The arguments after the postfix stand in the same order as the expected ids. This
             // event carries floor_number, not the floor_id that several later rows have.
             return std::make_unique<qs::FloorEnteredAnalyticsEvent>("_D01_T01", kSession, AA::FloorNumber(1),
                                                                     kProgress, AA::PlayerDefensePower("D"),
                                                                     AA::PlayerAttackPower("A"), kLevel);
         },
         "Floor.Entered_D01_T01 TierTwo named session_id,floor_number,campaign_progress,defense_power,attack_power,"
         "player_level"},
        {[] {
             // The one row that expects TierOne. The objectives, perks and items are empty lists,
             // yet their ids are still expected: an empty value doesn't drop the attribute.
             return std::make_unique<qs::FloorCompletedTierOneAnalyticsEvent>(
                 "_D01_T02", kSession, AA::FloorNumber(1), AA::SuccessfulEvades(2), AA::StrikesReceived(3),
                 AA::ReviveCount(0), AA::TimeTaken(qs::TimeSpan(0)), AA::FloorSuccess("3Star"),
                 AA::SecondaryObjectivesCompleted({}), AA::PerksActive({}), AA::ItemsUsed({}), AA::NumEnemiesKilled(9),
                 AA::ScoreAchieved(100), kGame, kMission, kEndless);
         },
         tierOne},
        {[] {
             // Takes one argument more than the completion rows before and after it, the
             // NumSmartBombUsed between the enemies killed and the score.
             return std::make_unique<qs::FloorCompletedAnalyticsEvent>(
                 "_D01_T02", kSession, AA::FloorNumber(1), AA::SuccessfulEvades(2), AA::StrikesReceived(3),
                 AA::ReviveCount(0), AA::TimeTaken(qs::TimeSpan(0)), AA::FloorSuccess("Death"),
                 AA::SecondaryObjectivesCompleted({}), AA::PerksActive({}), AA::ItemsUsed({}), AA::NumEnemiesKilled(9),
                 AA::NumSmartBombUsed(1), AA::ScoreAchieved(100), kGame, kMission, kEndless);
         },
         completed},
        {[] {
             // The arguments are the same as in the TierOne row, so name and tier are what set the
             // two expected lines apart.
             return std::make_unique<qs::FloorCompletedFirstTimeAnalyticsEvent>(
                 "_D01_T02", kSession, AA::FloorNumber(1), AA::SuccessfulEvades(2), AA::StrikesReceived(3),
                 AA::ReviveCount(0), AA::TimeTaken(qs::TimeSpan(0)), AA::FloorSuccess("3Star"),
                 AA::SecondaryObjectivesCompleted({}), AA::PerksActive({}), AA::ItemsUsed({}), AA::NumEnemiesKilled(9),
                 AA::ScoreAchieved(100), kGame, kMission, kEndless);
         },
         firstTime},
        {[] {
             // There is no postfix argument, so the whole name is fixed. The floor is given as
             // floor_id near the end of the list instead of floor_number near the start.
             return std::make_unique<qs::FloorCompletedAllAnalyticsEvent>(
                 kSession, AA::SecondaryObjectivesCompleted({}), kProgress, kLevel, AA::PerksActive({}),
                 AA::PlayerGunEquipped("G"), AA::PlayerTattooEquipped({}), AA::PlayerClothesEquipped({}), kFloor,
                 AA::FloorSuccess("Timeout"), AA::ScoreAchieved(5));
         },
         "Floor.Completed_Any TierTwo named session_id,secondary_objectives_completed,campaign_progress,player_level,"
         "perks_active,gun_equiped,tattoo_equipped,clothes_equipped,floor_id,floor_success,score_achieved"},
        {[] {
             // The postfix "_3" completes the name to Rewards.Stars_Achieved_3. It is separate
             // from the attributes, none of which repeats it.
             return std::make_unique<qs::StarsAchievedAnalyticsEvent>("_3", kSession, kFloor, AA::ScoreAchieved(5),
                                                                      kLevel, AA::PlayerDefensePower("D"),
                                                                      AA::PlayerAttackPower("A"));
         },
         "Rewards.Stars_Achieved_3 TierTwo named session_id,floor_id,score_achieved,player_level,defense_power,"
         "attack_power"},
        {[] {
             // The twelve damage arguments share one C++ type, so the compiler accepts them in any
             // order. Only the id order in the expected text shows whether two have been swapped.
             return std::make_unique<qs::MeleeDamageAnalyticsEvent>(
                 kSession, kFloor, Damage(Enemy::BrokenWheel), Damage(Enemy::ToxicYouth), Damage(Enemy::Ghoul),
                 Damage(Enemy::KnifeHigh), Damage(Enemy::KnifeLow), Damage(Enemy::KnifeMixed), Damage(Enemy::Barrel),
                 Damage(Enemy::Samurai), Damage(Enemy::Albino), Damage(Enemy::Voodoo), Damage(Enemy::Baller),
                 Damage(Enemy::FatBoss));
         },
         "Combat.Melee_Damage TierTwo named session_id,floor_id,BrokenWheel_damage,ToxicYouth_damage,Ghoul_damage,"
         "KnifeHigh_damage,KnifeLow_damage,KnifeMixed_damage,Barrel_damage,Samurai_damage,Albino_damage,"
         "Voodoo_damage,Baller_damage,FatBoss_damage"},
        {[] {
             // KnifeLow comes before KnifeHigh here, the reverse of the melee row. Copying the
             // order from one event to the other would fail this line.
             return std::make_unique<qs::RangedDamageAnalyticsEvent>(
                 kSession, kFloor, Damage(Enemy::KnifeLow), Damage(Enemy::KnifeHigh), Damage(Enemy::KnifeMixed),
                 Damage(Enemy::Barrel), Damage(Enemy::FatBoss));
         },
         "Combat.Ranged_Damage TierTwo named session_id,floor_id,KnifeLow_damage,KnifeHigh_damage,KnifeMixed_damage,"
         "Barrel_damage,FatBoss_damage"},
        {[] { return std::make_unique<qs::ComboListAnalyticsEvent>(kSession, kFloor, AA::ComboList("0, 1")); },
         "Combat.Combo_List TierTwo named session_id,floor_id,combo_counts"},
        {[] {
             // The remaining charges come before the starting ones. The JSON test at the end of
             // the file relies on the same order.
             return std::make_unique<qs::CombatEquipmentUsedEvent>(kSession, AA::VestChargesRemaining(2),
                                                                   AA::VestChargesAtStart(5));
         },
         "Combat.Equipment_Used TierTwo named session_id,vest_charges_remaining,vest_charges_at_start"},
        {[] {
             // The last argument of each slot attribute is the slot number, counted from 1, and it
             // ends the id: TattooPerkItem("", 2) becomes tattoo_perk_item_2. Without these
             // numbers the three slots would repeat ids and fail the check in the loop. An empty
             // slot still reports all three of its attributes.
             return std::make_unique<qs::TattooPerksUsedAnalyticsEvent>(
                 kSession, AA::GameMode(AA::GameMode::Mode::Tower), AA::PlayerTattooEquipped({}),
                 AA::TattooPerkSlotsRemaining(1), AA::TattooPerkItem("", 1),
                 AA::TattooPerkTimeRemaining(qs::TimeSpan(0), 1), AA::PerkAppliesToGameMode(false, 1),
                 AA::TattooPerkItem("", 2), AA::TattooPerkTimeRemaining(qs::TimeSpan(0), 2),
                 AA::PerkAppliesToGameMode(false, 2), AA::TattooPerkItem("", 3),
                 AA::TattooPerkTimeRemaining(qs::TimeSpan(0), 3), AA::PerkAppliesToGameMode(false, 3));
         },
         "tattoo.perks_used TierTwo named session_id,game_mode,tattoo_equipped,tattoo_perk_slots_remaining,"
         "tattoo_perk_item_1,tattoo_perk_time_remaining_1,perk_applies_to_game_mode_1,tattoo_perk_item_2,"
         "tattoo_perk_time_remaining_2,perk_applies_to_game_mode_2,tattoo_perk_item_3,tattoo_perk_time_remaining_3,"
         "perk_applies_to_game_mode_3"},
        {[] {
             // Here the dot comes with the fixed part of the name, so the argument has no leading
             // separator: "purchase." and "IAP_Cancelled" are joined as they are.
             return std::make_unique<qs::IAPAnalyticsEvent>("IAP_Cancelled", kSession, AA::LocalCurrency("£"),
                                                            AA::LocalCost(-1), kLevel, kProgress, kTime, kGame,
                                                            kMission, kEndless);
         },
         "purchase.IAP_Cancelled TierTwo named session_id,local_currency,local_cost,player_level,campaign_progress,"
         "time_of_day,cumulative_game_time,cumulative_mission_time,cumulative_endlessmode_time"},
        {[] {
             // The name is fixed, and the product is told by the cash_purchased_id attribute
             // instead.
             return std::make_unique<qs::PurchasedCashAnyAnalyticsEvent>(
                 kSession, AA::CashPurchasedID("CASH_1"), kLevel, kProgress, kTime, kGame, kMission, kEndless,
                 AA::IAPPurchaseID(1), AA::ConvertedGUID(1), AA::TotalCurrentCurrency(10));
         },
         "purchase.Cash_IAP_Any TierTwo named session_id,cash_purchased_id,player_level,campaign_progress,time_of_day,"
         "cumulative_game_time,cumulative_mission_time,cumulative_endlessmode_time,iap_purchase_id,converted_guid,"
         "total_current_currency"},
        {[] {
             // Matches the cash row above place for place, apart from the name and the second id,
             // gold_purchased_id.
             return std::make_unique<qs::PurchasedGoldAnyAnalyticsEvent>(
                 kSession, AA::GoldPurchasedID("GOLD_1"), kLevel, kProgress, kTime, kGame, kMission, kEndless,
                 AA::IAPPurchaseID(1), AA::ConvertedGUID(1), AA::TotalCurrentCurrency(10));
         },
         "purchase.Gold_IAP_Any TierTwo named session_id,gold_purchased_id,player_level,campaign_progress,time_of_day,"
         "cumulative_game_time,cumulative_mission_time,cumulative_endlessmode_time,iap_purchase_id,converted_guid,"
         "total_current_currency"},
        {[] {
             // The product id passed first becomes part of the name, purchase.CASH_1, and isn't
             // among the attributes. What the list holds in second place is the amount, 100.
             return std::make_unique<qs::PurchasedCashAnalyticsEvent>(
                 "CASH_1", kSession, AA::CashPurchased(100), kLevel, kProgress, kTime, kGame, kMission, kEndless,
                 AA::IAPPurchaseID(1), AA::PaymentProvider("Google"), AA::LocalCurrency("£"), AA::LocalCost(0.99));
         },
         "purchase.CASH_1 TierTwo named session_id,cash_purchased,player_level,campaign_progress,time_of_day,"
         "cumulative_game_time,cumulative_mission_time,cumulative_endlessmode_time,iap_purchase_id,payment_provider,"
         "local_currency,local_cost"},
        {[] {
             // The gold counterpart has the same twelve places as the cash row and differs in the
             // name and in gold_purchased.
             return std::make_unique<qs::PurchasedGoldAnalyticsEvent>(
                 "GOLD_1", kSession, AA::GoldPurchased(50), kLevel, kProgress, kTime, kGame, kMission, kEndless,
                 AA::IAPPurchaseID(1), AA::PaymentProvider("Google"), AA::LocalCurrency("£"), AA::LocalCost(4.99));
         },
         "purchase.GOLD_1 TierTwo named session_id,gold_purchased,player_level,campaign_progress,time_of_day,"
         "cumulative_game_time,cumulative_mission_time,cumulative_endlessmode_time,iap_purchase_id,payment_provider,"
         "local_currency,local_cost"},
        {[] {
             // The only row with the spend form, so Submit must make two calls here. The item, its
             // count, the currency and the cost it is given are the values that the next test
             // looks for in the first of them.
             return std::make_unique<qs::PurchasedItemAnalyticsEvent>(
                 "VEST_A", kSession, AA::PurchaseId(1), kLevel, kProgress, kFloor,
                 AA::PurchaseOriginType(qs::OriginType::Shop), AA::InventoryItem("VEST_A"), AA::InventoryItemCount(1),
                 AA::CurrencyUsed(AA::CurrencyUsed::CurrencyType::Cash), AA::CurrencySpent(150));
         },
         "game_purchase.VEST_A TierTwo spend session_id,purchase_id,player_level,campaign_progress,floor_id,"
         "purchase_origin_type,inventory_item,inventory_item_count,currency_type_used,currency_spent"},
        {[] {
             // Shares the game_purchase prefix with the row above but is expected as named, which
             // means a single call and no currency report. The name's ending is given by the
             // caller, while the item itself is an attribute.
             return std::make_unique<qs::PurchasedAnyItemAnalyticsEvent>(
                 "Vest_Any", kSession, AA::InventoryItem("VEST_A"), kLevel, kProgress, kFloor,
                 AA::PurchaseOriginType(qs::OriginType::Shop), AA::PurchaseId(1));
         },
         "game_purchase.Vest_Any TierTwo named session_id,inventory_item,player_level,campaign_progress,floor_id,"
         "purchase_origin_type,purchase_id"},
        {[] {
             // The ending Item_Any is fixed, so there is no name argument. The currency is listed
             // as an attribute only, and the form stays named.
             return std::make_unique<qs::PurchasedAnyAnalyticsEvent>(
                 kSession, AA::InventoryItem("VEST_A"), AA::CurrencyUsed(AA::CurrencyUsed::CurrencyType::Cash),
                 kProgress, kFloor, AA::PurchaseId(1), AA::TotalCurrentCurrency(10));
         },
         "game_purchase.Item_Any TierTwo named session_id,inventory_item,currency_type_used,campaign_progress,floor_id,"
         "purchase_id,total_current_currency"},
        {[] {
             // converted_purchase_id and converted_guid are neighbours, so their order is easy to
             // mix up. The time of day and the three running times close the list.
             return std::make_unique<qs::ConvertedPurchaseAnalyticsEvent>(
                 kSession, AA::InventoryItem("VEST_A"), AA::CurrencyUsed(AA::CurrencyUsed::CurrencyType::Gold),
                 AA::ConvertedPurchaseId(1), AA::ConvertedGUID(5), AA::TotalCurrentCurrency(10), kTime, kGame, kMission,
                 kEndless);
         },
         "game_purchase.Converted_User_Purchase TierTwo named session_id,inventory_item,currency_type_used,"
         "converted_purchase_id,converted_guid,total_current_currency,time_of_day,cumulative_game_time,"
         "cumulative_mission_time,cumulative_endlessmode_time"},
        {[] {
             // Earned currency makes two calls, the amount and then the event. The 20 earned and
             // the total of 120 are separate attributes.
             return std::make_unique<qs::EarnedCashAnalyticsEvent>(kSession, AA::CashEarned(20), kLevel, kProgress,
                                                                   kTime, AA::TotalCurrentCurrency(120));
         },
         "currency_given.Cash TierTwo earned session_id,cash_earned,player_level,campaign_progress,time_of_day,"
         "total_current_currency"},
        {[] {
             // Same form and layout as the cash row, with gold_earned in second place. The next
             // test checks the values that this kind of event reports.
             return std::make_unique<qs::EarnedGoldAnalyticsEvent>(kSession, AA::GoldEarned(4), kLevel, kProgress,
                                                                   kTime, AA::TotalCurrentCurrency(9));
         },
         "currency_given.Gold TierTwo earned session_id,gold_earned,player_level,campaign_progress,time_of_day,"
         "total_current_currency"},
        {[] {
             // The purchase lists the perk bought first, then the tattoo it is for, then the slot
             // filled and the slots left.
             return std::make_unique<qs::PurchasedTattooPerkAnalyticsEvent>(
                 kSession, AA::TattooPerkPurchased("PERK"), AA::TattooBoughtPerkFor("TAT_ID"), AA::TattooSlotFilled(2),
                 AA::TattooPerkSlotsRemaining(1), AA::TimeSpentInMenu(qs::TimeSpan(0)));
         },
         "tattoo.perk_purchase TierTwo named session_id,tattoo_perk_purchased,tattoo_bought_perk_for,"
         "tattoo_slot_filled,tattoo_perk_slots_remaining,time_spent_in_menu"},
        {[] {
             // Leaving without buying has neither a perk nor a filled slot to report, so those two
             // ids are missing and the other four keep their order.
             return std::make_unique<qs::TattooPerksNoBuyAnalyticsEvent>(kSession, AA::TattooBoughtPerkFor("TAT"),
                                                                         AA::TattooPerkSlotsRemaining(1),
                                                                         AA::TimeSpentInMenu(qs::TimeSpan(0)));
         },
         "tattoo.perk_exit_no_buy TierTwo named session_id,tattoo_bought_perk_for,tattoo_perk_slots_remaining,"
         "time_spent_in_menu"},
    };
    for (const auto& [make, expected] : rows) {
        // Built inside the loop, while the registered types and the simulation are in place, and
        // destroyed before the next row starts.
        const std::unique_ptr<qs::AnalyticsEvent> event = make();
        // Puts the event's name into any failure message of this pass, since all rows share the
        // same two expectations.
        SCOPED_TRACE(event->Name());
        // An EXPECT rather than an ASSERT, so one wrong row doesn't hide the results of those
        // after it.
        EXPECT_EQ(Describe(*event), expected);
        // The set starts empty for each event: ids such as session_id recur from row to row and
        // must be unique only within one event.
        std::set<std::string> ids;
        // The second member of insert's result is false when the id was already there, which makes
        // the repeat itself the failure.
        for (const auto& attribute : event->Attributes())
            EXPECT_TRUE(ids.insert(attribute->Id()).second) << "repeats " << attribute->Id();
    }
}

TEST(EventCatalogue, TheSpendAndEarnedFormsReportTheKeptValuesBeforeTheEvent) {
    eng::Sim sim;  // texts are written in the device's culture
    const qs::PurchasedItemAnalyticsEvent item(
        "VEST_A", kSession, AA::PurchaseId(1), kLevel, kProgress, kFloor, AA::PurchaseOriginType(qs::OriginType::Shop),
        AA::InventoryItem("VEST_A"), AA::InventoryItemCount(1), AA::CurrencyUsed(AA::CurrencyUsed::CurrencyType::Cash),
        AA::CurrencySpent(150));
    const qs::EarnedGoldAnalyticsEvent gold(kSession, AA::GoldEarned(4), kLevel, kProgress, kTime,
                                            AA::TotalCurrentCurrency(9));
    // Both events go through one provider into one record, so their calls follow each other: 0 and
    // 1 belong to the purchase, 2 and 3 to the gold.
    std::vector<qs::RecordedAnalyticsCall> record;
    qs::RecordingAnalyticsProvider provider(record);
    item.Submit(provider);
    gold.Submit(provider);
    // This must be an ASSERT, because the lines below index up to record[3] and would read past
    // the end of a shorter record.
    ASSERT_EQ(record.size(), 4u);
    EXPECT_EQ(record[0].operation, AnalyticsProviderOperation::SubmitCurrencySpend);
    EXPECT_EQ(record[0].item, "VEST_A");
    EXPECT_EQ(record[0].currency, "Cash");
    // The cost and the quantity are the CurrencySpent(150) and InventoryItemCount(1) given to the
    // event.
    EXPECT_EQ(record[0].cost, 150);
    EXPECT_EQ(record[0].quantity, 1);
    EXPECT_EQ(record[1].event.name, "game_purchase.VEST_A");
    EXPECT_EQ(record[2].operation, AnalyticsProviderOperation::SubmitCurrencyEarned);
    EXPECT_EQ(record[2].currency, "Gold");
    // The amount is the 4 just earned, not the total of 9 that the event also holds.
    EXPECT_EQ(record[2].amount, 4);
    EXPECT_EQ(record[3].event.name, "currency_given.Gold");
}

TEST(EventCatalogue, TheVestEventWritesItsCountsAsJson) {
    eng::Sim sim;  // texts are written in the device's culture
    const qs::CombatEquipmentUsedEvent event(kSession, AA::VestChargesRemaining(2), AA::VestChargesAtStart(5));
    // The whole text is compared, so the order of the keys, the lack of spaces and the unquoted
    // numbers all count. The raw string saves escaping the quotes.
    EXPECT_EQ(event.ToJson(), R"({"session_id":12,"vest_charges_remaining":2,"vest_charges_at_start":5})");
}

}  // namespace floor_purchase_catalogue_test

/*
 * Tells the engine about the analytics enumerations and types in one straight run of calls,
 * keeping no state of its own. An enumeration goes in as a dotted text name with a table of value
 * names and numbers, a type by its text name alone. The tables are written out by hand, so a value
 * added, renamed or renumbered in the C++ enumeration needs the same change here. Three of them,
 * for currency, purchase origin and purchase kind, repeat words that the purchase events write
 * from their own code, and the two places must stay in step.
 */
#include "analytics/register.hpp"

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/collectors/add_analytics_counter.hpp"
#include "analytics/collectors/analytics_trigger.hpp"
#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "analytics/collectors/tattoo_perk_analytics_container.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "analytics/core/swrve_component.hpp"
#include "engine/types/types.hpp"

namespace qs {

void register_analytics_types() {
    using Kick = AnalyticsAttributes::NumKicksExecuted::KickDirection;
    // The registered name leaves out the AnalyticsAttributes level:
    // AnalyticsAttributes::NumKicksExecuted::KickDirection becomes
    // analytics.NumKicksExecuted.KickDirection. The other attribute enumerations follow the same
    // pattern.
    eng::register_enum<Kick>("analytics.NumKicksExecuted.KickDirection", {{"NormalE", 0},
                                                                          {"NormalNE", 1},
                                                                          {"NormalSE", 2},
                                                                          {"FloorE", 3},
                                                                          {"FloorNE", 4},
                                                                          {"AerialE", 5},
                                                                          {"AerialSE", 6},
                                                                          {"All", 7}});
    using Enemy = AnalyticsAttributes::EnemyTypeHit::EnemyType;
    // The numbers run from 0 to 11 without a gap, so a new kind belongs at the end as 12. Putting
    // one in the middle would shift those after it, and a number kept from before would then name
    // a different enemy.
    eng::register_enum<Enemy>("analytics.EnemyTypeHit.EnemyType", {{"BrokenWheel", 0},
                                                                   {"ToxicYouth", 1},
                                                                   {"Ghoul", 2},
                                                                   {"KnifeHigh", 3},
                                                                   {"KnifeLow", 4},
                                                                   {"KnifeMixed", 5},
                                                                   {"Barrel", 6},
                                                                   {"Samurai", 7},
                                                                   {"Albino", 8},
                                                                   {"Voodoo", 9},
                                                                   {"Baller", 10},
                                                                   {"FatBoss", 11}});
    // The template argument ties the C++ class to its text name. Renaming the class does not
    // change the text, so anything that looks the type up by name depends on the string alone.
    eng::register_type<EndlessAnalyticsSubmitter>("analytics.EndlessAnalyticsSubmitter");
    eng::register_type<TattooPerkAnalyticsContainer>("analytics.TattooPerkAnalyticsContainer");
    eng::register_type<EndlessPurchaseAnalyticsContainer>("analytics.EndlessPurchaseAnalyticsContainer");
    eng::register_type<OnVendingMachineCloseAnalyticsEvent>("analytics.OnVendingMachineCloseAnalyticsEvent");
    // Goes in before AnalyticsTrigger itself, so the value names are known by the time the type
    // that owns them is registered. None is 0, which is also what a zero-initialised Stat holds.
    // The screen, shop, map and IAP groups sit back to back, 2 to 7, 8 to 9, 10 to 12 and 13 to
    // 16, so another screen cannot follow 7 without renumbering; the next free number is 18.
    eng::register_enum<AnalyticsTrigger::Stat>("analytics.AnalyticsTrigger.Stat", {{"None", 0},
                                                                                   {"Init", 1},
                                                                                   {"ScreenStart", 2},
                                                                                   {"ScreenHome", 3},
                                                                                   {"ScreenOptions", 4},
                                                                                   {"ScreenMissionCompletion", 5},
                                                                                   {"ScreenMissionFailed", 6},
                                                                                   {"ScreenBoosts", 7},
                                                                                   {"ShopGunAccessories", 8},
                                                                                   {"ShopGunDesign", 9},
                                                                                   {"MapDistricts", 10},
                                                                                   {"MapTowers", 11},
                                                                                   {"MapFloors", 12},
                                                                                   {"IAPHome", 13},
                                                                                   {"IAPCash", 14},
                                                                                   {"IAPGold", 15},
                                                                                   {"IAPFree", 16},
                                                                                   {"IGMPopup", 17}});
    eng::register_type<AnalyticsTrigger>("analytics.AnalyticsTrigger");
    // Enumeration first and owner second, as with the trigger; 0 again means no kind chosen.
    eng::register_enum<AddAnalyticsCounter::AnalyticsType>("analytics.AddAnalyticsCounter.AnalyticsType",
                                                           {{"None", 0}, {"Jump", 1}, {"Crouch", 2}});
    eng::register_type<AddAnalyticsCounter>("analytics.AddAnalyticsCounter");

    // The attribute family's own enumerations; their value names are analytics text.
    namespace Attributes = AnalyticsAttributes;
    // SubmitAnyPurchase does not look these names up but writes the same two words itself: isCoins
    // true gives Cash, false gives Gold. A renamed value has to change in both places.
    eng::register_enum<Attributes::CurrencyUsed::CurrencyType>("analytics.CurrencyUsed.CurrencyType",
                                                               {{"Gold", 0}, {"Cash", 1}});
    // With Unknown at 0, a zero-initialised value reads as not known rather than as one of the two
    // answers.
    eng::register_enum<Attributes::FacebookGender::EFacebookGender>("analytics.FacebookGender.EFacebookGender",
                                                                    {{"Unknown", 0}, {"Male", 1}, {"Female", 2}});
    eng::register_enum<Attributes::FirstContactType::ActionType>(
        "analytics.FirstContactType.ActionType", {{"Punch", 0}, {"Kick", 1}, {"SmartBomb", 2}, {"Weapon", 3}});
    eng::register_enum<Attributes::GameMode::Mode>("analytics.GameMode.Mode", {{"Tower", 0}, {"Endless", 1}});
    // The same three words come out of OriginTypeName, which fills the PurchaseOriginType
    // attribute of the purchase events.
    eng::register_enum<Attributes::PurchaseOriginType::OriginType>("analytics.PurchaseOriginType.OriginType",
                                                                   {{"Shop", 0}, {"IGM", 1}, {"PerkScreen", 2}});
    // This list is numbered independently of the purchase kinds: Vest is 4 here while Vest_Any is
    // 0 there, and Weapon is 0 while Gun_Any is 1. A number from one must not be used as the
    // other.
    eng::register_enum<Attributes::RecommendationItemType::RecommendationType>(
        "analytics.RecommendationItemType.RecommendationType",
        {{"Weapon", 0}, {"Attachment", 1}, {"AttackDojoItem", 2}, {"DefenseDojoItem", 3}, {"Vest", 4}});
    // Here the owner goes in ahead of its nested enumeration, the reverse of the trigger. The
    // purchase kinds that follow must agree, position by position, with the table in
    // PurchaseStatTypeName: 8 is Supply_Revive in both, which gives the event name
    // game_purchase.Supply_Revive.
    eng::register_type<AnalyticsSubmitter>("analytics.AnalyticsSubmitter");
    eng::register_type<SwrveComponent>("analytics.SwrveComponent");
    // The purchase kinds' names are part of the purchase events' names.
    eng::register_enum<AnalyticsSubmitter::PurchaseStatType>("analytics.AnalyticsSubmitter.PurchaseStatType",
                                                             {{"Vest_Any", 0},
                                                              {"Gun_Any", 1},
                                                              {"Gun_Attachment_Any", 2},
                                                              {"Gun_Ammo_Any", 3},
                                                              {"Gun_Pattern_Any", 4},
                                                              {"Tattoo_Any", 5},
                                                              {"Accessory_Any", 6},
                                                              {"Supply_Any", 7},
                                                              {"Supply_Revive", 8},
                                                              {"Perk_Any", 9},
                                                              {"Upgrade_Defense_Any", 10},
                                                              {"Upgrade_Attack_Any", 11},
                                                              {"Value_Pack_Any", 12}});
}

}  // namespace qs

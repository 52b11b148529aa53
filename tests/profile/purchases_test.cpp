// Purchases: paying, stacking bought perks, immediate kinds, tattoo perks, found perks and gifts.
#include <gtest/gtest.h>

#include "analytics/attributes/analytics_attributes.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "combat/combat_controller.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/player_save_data.hpp"
#include "profile/stamina_bridge.hpp"
#include "profile/utc_now.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using namespace equip_test;
using qs::AnalyticsSubmitter;
using qs::catalogue::ConsumableRow;
using LimitedBy = CP::TemporaryUpgrade::LimitedBy;

// The lifetime decides how the perk is held: floors give a counted entry, minutes give an expiry
// date, and neither makes it permanent. The tests pick the kind by which arguments they leave at
// 0.
ConsumableRow xp(const char* id, float value, int floors = 0, float minutes = 0) {
    ConsumableRow r;
    r.effect = ConsumedEffect::Multipler_XP;
    r.analyticsId = id;
    r.multiplierValue = value;
    r.lifetimeFloors = floors;
    r.lifetimeMinutes = minutes;
    return r;
}

// Like xp, but the amount goes into modifierValue and not multiplierValue, so a multiplier effect
// built with this would lack its value.
ConsumableRow of(ConsumedEffect effect, const char* id, int modifier = 0, int floors = 0, float minutes = 0) {
    ConsumableRow r;
    r.effect = effect;
    r.analyticsId = id;
    r.modifierValue = modifier;
    r.lifetimeFloors = floors;
    r.lifetimeMinutes = minutes;
    return r;
}

bool accept(CP& p, const Perk& perk) { return p.AcceptBoughtConsumable(perk.effect, perk.type); }
bool can_buy(CP& p, const Perk& perk) { return p.CanItemBeBought(perk.effect, perk.type); }

// A bare player: no input categories in this content, which the player reports.
qs::PlayerController* make_player(eng::Sim& sim) {
    // The error is announced before the components are added, so that the report made while the
    // player is set up is already expected.
    sim.expect_error("resource \"InputCategory\" is missing");
    eng::Object* o = sim.world().create_object("Player");
    o->add<qs::CombatController>();
    return o->add<qs::PlayerController>();
}

// The second argument chooses coins over gold, and the third asks for stars, which then take
// precedence over coins. A price equal to the balance is accepted.
TEST(ProfilePurchases, PayingWithCoinsGoldAndStars) {
    EquipSim s;
    CP& p = s.profile();
    p.currentCoins = 50;
    p.currentGold = 5;

    // Cleared before each step so that the check afterwards sees this purchase's effect and not an
    // earlier one's.
    p.isSaveDirty = false;
    EXPECT_TRUE(p.AttemptPurchase(50, true, false));
    EXPECT_EQ(p.currentCoins, 0);
    EXPECT_TRUE(p.isSaveDirty);  // a payer that accepts nothing after must still be saved

    // A price of 6 against 5 gold must fail whole: no part of the balance is taken and nothing is
    // marked for saving.
    p.isSaveDirty = false;
    EXPECT_FALSE(p.AttemptPurchase(6, false, false));
    EXPECT_EQ(p.currentGold, 5);
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.AttemptPurchase(5, false, false));
    EXPECT_EQ(p.currentGold, 0);

    // Two floors of two stars each, as a save holds them.
    qs::LevelProgressionData::Load(
        "|World|-1|City|0|District|0|Tower|0"
        "|Floor|0|Time|0|Score|0|BonusClaimed|False|PerfectRun|False|NumStars|2"
        "|Floor|1|Time|0|Score|0|BonusClaimed|False|PerfectRun|False|NumStars|2");
    // Three coins could not pay a price of 4, so success shows that the 2 + 2 stars were compared
    // instead. The star total is still 4 at the end, so stars act as a threshold and are not
    // spent.
    p.currentCoins = 3;
    EXPECT_TRUE(p.AttemptPurchase(4, true, true));
    EXPECT_FALSE(p.AttemptPurchase(5, true, true));
    EXPECT_EQ(p.currentCoins, 3);
    EXPECT_EQ(qs::LevelProgressionData::GetTotalStarCount(), 4);
}

// Perks are matched by effect and value, not by id: XP_F2 and XP_F3 both multiply by 1.5, so they
// stack in one entry. The 2.0 perks form a second family for the timed checks, and the 4.0 one
// stays unheld.
TEST(ProfilePurchases, BoughtPerksStackByFloorsAndByTimeAndNeverBoth) {
    EquipSim s;
    CP& p = s.profile();
    const Perk two = s.perk(xp("XP_F2", 1.5f, 2));
    const Perk three = s.perk(xp("XP_F3", 1.5f, 3));
    const Perk hour = s.perk(xp("XP_H", 2.0f, 0, 60));
    const Perk hourFloors = s.perk(xp("XP_HF", 2.0f, 1));
    const Perk both = s.perk(xp("XP_BOTH", 4.0f, 1, 10));

    ASSERT_TRUE(accept(p, two));
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    // Refers to the entry the first purchase made, so the later checks through it also show that
    // stacking changes that entry in place.
    CP::TemporaryUpgrade& held = *p.temporaryUpgrades[0];
    EXPECT_EQ(held.howLimited, LimitedBy::Floors);
    // Set just under the stacking limit: 8 + 2 = 10 may still be bought, while 8 + 3 = 11 may not.
    held.numOfLimit = 8;
    EXPECT_TRUE(can_buy(p, two));
    EXPECT_FALSE(can_buy(p, three));  // 11 floors would pass the stacking limit
    p.isSaveDirty = false;
    p.upgradesUpdated = false;
    ASSERT_TRUE(accept(p, two));
    EXPECT_EQ(held.numOfLimit, 10);
    // The original limit stays that of one purchase; only what is left adds up.
    EXPECT_EQ(held.originalLimit, 2);
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_TRUE(p.upgradesUpdated);
    ASSERT_TRUE(accept(p, three));  // the accept itself does not check the limit
    EXPECT_EQ(held.numOfLimit, 13);
    EXPECT_EQ(p.temporaryUpgrades.size(), 1u);

    // By time: the expiry moves on by the lifetime.
    const eng::DateTime now = qs::UtcNow();
    // The simulation is not stepped in between, so the clock stands still and the expiry can be
    // compared exactly. The second hour is added to the held expiry, 3600 + 3600 = 7200 seconds;
    // counting from now again would give 3600.
    ASSERT_TRUE(accept(p, hour));
    ASSERT_EQ(p.timeBasedUpgrades.size(), 1u);
    EXPECT_EQ(p.timeBasedUpgrades[0]->expireTime, now.add_seconds(3600));
    ASSERT_TRUE(accept(p, hour));
    EXPECT_EQ(p.timeBasedUpgrades[0]->expireTime, now.add_seconds(7200));
    EXPECT_FLOAT_EQ(p.timeBasedUpgrades[0]->originalMinutes, 60.0f);
    EXPECT_TRUE(can_buy(p, hour));
    EXPECT_TRUE(p.IsUpgradeEquipped(hour.effect, hour.type, false));
    // With the last argument true, a perk that runs by time does not count as equipped.
    EXPECT_FALSE(p.IsUpgradeEquipped(hour.effect, hour.type, true));

    // The same perk by floors while it runs by time, and the reverse, are refused.
    p.isSaveDirty = false;
    // The 2.0 perk already runs by time, so a floor version of it is refused; two lines on, the
    // 1.5 perk held by floors refuses its timed version.
    EXPECT_FALSE(accept(p, hourFloors));
    const Perk timeOfTwo = s.perk(xp("XP_T2", 1.5f, 0, 30));
    EXPECT_FALSE(accept(p, timeOfTwo));
    // No 4.0 perk is held, so this refusal can only come from the row having both lifetimes.
    EXPECT_FALSE(accept(p, both));  // floors and minutes at once
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.timeBasedUpgrades.size(), 1u);
}

// Covers the kinds that depart from plain stacking. Each group uses its own value or effect, so
// that the groups do not match one another and the entry counts stay easy to follow.
TEST(ProfilePurchases, PermanentVendingExtraTimeAndAmmoPoolPerks) {
    EquipSim s;
    CP& p = s.profile();
    // The next three rows share the value 3.0 and so are one perk in three lifetimes, which is
    // what lets the permanent one displace the other two.
    const Perk floors = s.perk(xp("XP_F", 3.0f, 2));
    const Perk timed = s.perk(xp("XP_T", 3.0f, 0, 5));
    const Perk forever = s.perk(xp("XP_P", 3.0f));
    ConsumableRow vendingRow = xp("XP_V", 2.5f, 3);
    vendingRow.fromVendingMachine = true;
    vendingRow.lifetimeWaves = 2;
    const Perk vending = s.perk(vendingRow);
    const Perk extraTime = s.perk(of(ConsumedEffect::Modifer_Time, "TIME_F", 30, 2));
    const Perk pool = s.perk(of(ConsumedEffect::Modifier_Ammo_Pool, "POOL_F", 3, 1));

    ASSERT_TRUE(accept(p, floors));
    // The timed copy is put into the list directly, because buying it would be refused while the
    // floor copy runs. The permanent purchase must then clear both.
    p.timeBasedUpgrades.push_back(
        equip_test::timed(mult(qs::profile::MultiplierToWhat::XP, 3.0f), qs::UtcNow().add_seconds(60)));
    ASSERT_TRUE(accept(p, forever));
    EXPECT_TRUE(p.temporaryUpgrades.empty());
    EXPECT_TRUE(p.timeBasedUpgrades.empty());
    ASSERT_EQ(p.permanentUpgrades.size(), 1u);
    // Once owned for good, the perk is refused in each form, including a second permanent one.
    EXPECT_FALSE(accept(p, forever));
    EXPECT_FALSE(accept(p, floors));
    EXPECT_FALSE(accept(p, timed));
    EXPECT_FALSE(can_buy(p, floors));
    // The perk is translated afresh, so ownership is found by comparing contents and not pointers.
    // The temporary lives until the end of the statement, which is long enough for the raw pointer
    // passed here.
    EXPECT_FALSE(p.EnsurePermanentUpgradeNotOwned(p.Translate(floors.effect, floors.type).get()));

    // The first purchase counts the row's 2 waves. The second adds the row's 3 floors to them, 2 +
    // 3 = 5, and sets the original limit to 3.
    ASSERT_TRUE(accept(p, vending));
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.temporaryUpgrades[0]->howLimited, LimitedBy::Waves);
    EXPECT_EQ(p.temporaryUpgrades[0]->numOfLimit, 2);
    ASSERT_TRUE(accept(p, vending));
    EXPECT_EQ(p.temporaryUpgrades[0]->numOfLimit, 5);
    EXPECT_EQ(p.temporaryUpgrades[0]->originalLimit, 3);

    // This effect is held as uses starting at 0, so the two floors in its row do not become its
    // limit.
    ASSERT_TRUE(accept(p, extraTime));
    ASSERT_EQ(p.temporaryUpgrades.size(), 2u);
    EXPECT_EQ(p.temporaryUpgrades[1]->howLimited, LimitedBy::Uses);
    EXPECT_EQ(p.temporaryUpgrades[1]->numOfLimit, 0);
    EXPECT_EQ(p.temporaryUpgrades[1]->originalLimit, 0);

    // A new ammunition-pool perk tops up the equipped weapon to its larger clip.
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    // The weapon has to be in place before the perk is bought, because the refill happens once, at
    // the moment the new entry is made.
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", 2, true));
    ASSERT_TRUE(accept(p, pool));
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 5);
    ASSERT_TRUE(accept(p, pool));  // stacked: no second refill
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 5);
}

// These perks change a running value and leave no entry in the perk lists. The save flag is
// checked after the stamina and shield purchases, since nothing in the profile itself has changed.
TEST(ProfilePurchases, ImmediateKindsActOnTheMomentAndMarkNothing) {
    EquipSim s;
    CP& p = s.profile();
    const Perk stamina = s.perk(of(ConsumedEffect::Stamina, "STAM", 2));
    const Perk ammo = s.perk(of(ConsumedEffect::Ammo, "AMMO"));
    const Perk health = s.perk(of(ConsumedEffect::Health, "HP30", 30));
    const Perk bigHealth = s.perk(of(ConsumedEffect::Health, "HP500", 500));
    const Perk shield = s.perk(of(ConsumedEffect::Modifier_Shield, "SHIELD", 1));

    qs::StaminaBridge* bridge = qs::StaminaBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    EXPECT_FALSE(can_buy(p, stamina));  // full
    // Makes room, as a full store refuses the perk. Taking 3 and buying 2 back leaves 4, one short
    // of full, so the result is not hidden by the upper limit.
    bridge->AddStamina(-3);
    EXPECT_TRUE(can_buy(p, stamina));
    p.isSaveDirty = false;
    EXPECT_TRUE(accept(p, stamina));
    EXPECT_EQ(bridge->CurrentStamina(), 4);
    EXPECT_FALSE(p.isSaveDirty);

    EXPECT_FALSE(accept(p, ammo));

    qs::PlayerSaveData* carried = qs::SaveData::GetPlayerSaveData();
    ASSERT_NE(carried, nullptr);
    // The maximum is set along with the current value so that 50 + 30 = 80 stays below it and the
    // plain sum is visible.
    carried->MaxHealth = 100;
    carried->SetCurrentHealth(50);

    // No player (the front end): the carried health alone rises; a vest cannot be refilled.
    EXPECT_TRUE(accept(p, health));
    EXPECT_FLOAT_EQ(carried->CurrentHealth(), 80.0f);
    EXPECT_FALSE(accept(p, shield));

    // Made only now, because the checks above need a game without a player.
    qs::PlayerController* player = make_player(s.sim());
    ASSERT_EQ(qs::PlayerController::LocalPlayer(), player);
    qs::CombatHealth* h = player->m_CombatHealth.get();
    ASSERT_NE(h, nullptr);
    h->MaxHealth = 100;
    // The player and the carried data follow different rules. For the player 30 is a level to
    // reach, so 80 stays 80; the carried value adds, and 80 + 30 is cut to its maximum of 100.
    h->SetCurrentHealth(80);
    EXPECT_TRUE(accept(p, health));  // never lowers the player's health
    EXPECT_FLOAT_EQ(h->CurrentHealth(), 80.0f);
    EXPECT_FLOAT_EQ(carried->CurrentHealth(), 100.0f);
    // From 20 the player rises to 30 and not to 50, which tells reaching a level apart from
    // adding. The 500 perk then stops at the maximum of 100.
    h->SetCurrentHealth(20);
    EXPECT_TRUE(accept(p, health));
    EXPECT_FLOAT_EQ(h->CurrentHealth(), 30.0f);
    EXPECT_TRUE(accept(p, bigHealth));
    EXPECT_FLOAT_EQ(h->CurrentHealth(), 100.0f);

    qs::PlayerStrikeReceiver* receiver = player->m_PlayerStrikeReceiver.get();
    ASSERT_NE(receiver, nullptr);
    receiver->SetVestCondition(3, 2);
    // Lowered after the vest is set up, so there is something to refill. The perk's value is 1,
    // yet the vest goes from 1 to 3, so it is filled and not raised by one.
    receiver->VestHealth = 1;
    p.isSaveDirty = false;
    EXPECT_TRUE(accept(p, shield));
    EXPECT_EQ(receiver->VestHealth, 3);
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.permanentUpgrades.empty());
    EXPECT_TRUE(p.temporaryUpgrades.empty());
}

// A tattoo holds timed perks in numbered slots. Buying one fills them from a list of tags, and
// later purchases name the slot, replacing what it holds.
TEST(ProfilePurchases, TattooPerksGoIntoSlotsOfTheTattoo) {
    EquipSim s;
    CP& p = s.profile();
    // The returned perks are dropped on purpose: these calls matter for putting the rows into the
    // catalogue, where the tattoo purchase finds them by tag.
    s.perk(xp("KNOWN_30", 1.5f, 0, 30));
    s.perk(of(ConsumedEffect::Modifier_Cash, "KNOWN_A", 5, 0, 10));
    s.perk(of(ConsumedEffect::Modifier_Reload_Weapon, "KNOWN_B", 2, 0, 10));
    const Perk forever = s.perk(of(ConsumedEffect::Modifier_Target_Count, "NO_LIFETIME", 1));

    // Four tags compete for two slots. The unknown one is skipped without using up a slot, the
    // next two fill slots 0 and 1, and KNOWN_B finds no room.
    ASSERT_TRUE(p.AcceptBoughtTattoo("Arm", "INK", 2, {"UNKNOWN", "KNOWN_30", "KNOWN_A", "KNOWN_B"}));
    EXPECT_FALSE(p.AcceptBoughtTattoo("Arm", "INK", 2, {}));
    auto tattoo = p.GetEquippedTattoo();
    ASSERT_NE(tattoo, nullptr);
    ASSERT_EQ(tattoo->GetSlotsFilled(), 2);
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(0)->upgrade->GetUniqueTag(), "KNOWN_30");
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(0)->expireTime, qs::UtcNow().add_seconds(1800));
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(1)->upgrade->GetUniqueTag(), "KNOWN_A");

    // Supplies the effect alone; its type stays null, and the real one comes from the catalogue
    // lookup below.
    const Perk b = {ConsumedEffect::Modifier_Reload_Weapon, nullptr};
    std::shared_ptr<qs::catalogue::ConsumableType> typeB;
    std::shared_ptr<qs::catalogue::ConsumableGroup> group;
    ASSERT_TRUE(s.cat().FindConsumableTypeAndGroup("KNOWN_B", typeB, group));
    ASSERT_TRUE(p.AcceptFoundConsumable(typeB.get()));  // refused slots keep the found perk
    // Two slots are numbered 0 and 1, so 2 and -1 lie just outside on either side. The third
    // refusal names a tattoo the player does not own.
    EXPECT_FALSE(p.AcceptBoughtTattooConsumable(b.effect, typeB.get(), 2, "INK"));
    EXPECT_FALSE(p.AcceptBoughtTattooConsumable(b.effect, typeB.get(), -1, "INK"));
    EXPECT_FALSE(p.AcceptBoughtTattooConsumable(b.effect, typeB.get(), 0, "NOT_OWNED"));
    EXPECT_TRUE(p.HasFoundUpgrade(typeB.get()));
    // Slot 1 already holds KNOWN_A; an occupied slot is overwritten, not refused.
    EXPECT_TRUE(p.AcceptBoughtTattooConsumable(b.effect, typeB.get(), 1, "INK"));
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(1)->upgrade->GetUniqueTag(), "KNOWN_B");
    EXPECT_FALSE(p.HasFoundUpgrade(typeB.get())) << "redeemed by the placed perk";

    // A perk without a lifetime places nothing: refused, and a found one is kept.
    ASSERT_TRUE(p.AcceptFoundConsumable(forever.type));
    p.isSaveDirty = false;
    EXPECT_FALSE(p.AcceptBoughtTattooConsumable(forever.effect, forever.type, 0, "INK"));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.HasFoundUpgrade(forever.type));
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(0)->upgrade->GetUniqueTag(), "KNOWN_30");
}

// Follows a found perk from pickup to redemption. The pickup records the play times of that
// moment, and an accepted purchase of the same perk removes the record and reports both moments in
// one event.
TEST(ProfilePurchases, FoundPerksAreRedeemedOnlyByAnAppliedPurchase) {
    EquipSim s;
    CP& p = s.profile();
    ConsumableRow rowF = xp("FOUND_F", 2.0f, 1);
    rowF.modeTags = {"Endless"};
    const Perk found = s.perk(rowF);
    const Perk foundTimed = s.perk(xp("FOUND_T", 2.0f, 0, 20));
    // Same effect, value and lifetime as FOUND_F but another id, so the pair shows that redemption
    // goes by id although stacking does not.
    const Perk neverFound = s.perk(xp("NEVER_N", 2.0f, 1));
    qs_analytics_test::AnalyticsSession session(s.sim());
    // These times are read at pickup and changed before the purchase, so the event has to show 100
    // and 7 for the first and 160 and 50 for the second.
    AnalyticsSubmitter::TotalMissionTimeSec() = 100;
    AnalyticsSubmitter::TotalEndlessModeTimeSec() = 7;

    p.isSaveDirty = false;
    ASSERT_TRUE(p.AcceptFoundConsumable(found.type));
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_FALSE(p.AcceptFoundConsumable(found.type));
    ASSERT_EQ(AnalyticsSubmitter::PerksCollected().size(), 1u);
    ASSERT_TRUE(p.AcceptFoundConsumable(foundTimed.type));
    EXPECT_TRUE(p.HasFoundUpgrade(found.type));

    AnalyticsSubmitter::TotalMissionTimeSec() = 160;
    AnalyticsSubmitter::TotalEndlessModeTimeSec() = 50;
    // The stored indices count from 0 and the report from 1 with two digits, so 1, 2, 3 becomes
    // D02_T03_F04.
    qs::LevelManager::Instance()->HistoricalContainer()->LastTowerVisitedLevel = qs::CurrentLevelData(1, 2, 3);
    // Drops the events of the pickups, so the counts below cover purchases alone.
    session.record.clear();
    ASSERT_TRUE(accept(p, neverFound));
    EXPECT_TRUE(session.Named().empty()) << "a consumable no run collected";
    ASSERT_TRUE(accept(p, found));
    EXPECT_FALSE(p.HasFoundUpgrade(found.type));
    ASSERT_EQ(session.Named().size(), 1u);
    const qs::RecordedAnalyticsEvent e = session.Named().back();
    EXPECT_EQ(e.name, "Endless.Used_Mystery_Item");
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"session_id", *qs::AnalyticsAttributes::SessionID::CurrentID().TextValue()},
        {"inventory_item", "FOUND_F"},
        {"floor_id", "D02_T03_F04"},
        {"perk_collected_mission_time", "100"},
        {"perk_collected_endless_time", "7"},
        {"perk_redeemed_mission_time", "160"},
        {"perk_redeemed_endless_time", "50"}};
    // Compares whole lists of pairs, so the order of the attributes is checked as well as their
    // values.
    EXPECT_EQ(e.attributes, attributes);
    ASSERT_EQ(AnalyticsSubmitter::PerksCollected().size(), 1u);  // the redeemed record left
    EXPECT_EQ(AnalyticsSubmitter::PerksCollected()[0].perkId, "FOUND_T");

    // A purchase refused for a running floor copy of the perk keeps the found one.
    EXPECT_FALSE(accept(p, foundTimed));
    // FOUND_T has the same 2.0 value as the floor perk now running, and the two kinds of lifetime
    // do not mix. A refusal must neither use up the found perk nor send an event.
    EXPECT_TRUE(p.HasFoundUpgrade(foundTimed.type));
    EXPECT_EQ(session.Named().size(), 1u);
}

// A gift is chosen by its position in the catalogue, so the order of the gift calls below fixes
// the numbers used in the checks.
TEST(ProfilePurchases, DailyGiftsCreditOrApplyAndReportTheOutcome) {
    EquipSim s;
    CP& p = s.profile();
    const Perk perk = s.perk(xp("GIFT_XP", 1.5f, 2));
    s.perk(of(ConsumedEffect::Ammo, "GIFT_AMMO"));
    auto gift = [&](const char* category, const char* id, int amount) {
        qs::catalogue::GiftItemRow row;
        row.category = category;
        row.specificId = id;
        row.amount = amount;
        s.cat().AddGiftItem(row);
    };
    gift("Cash", "", 100);
    gift("Gold", "", 7);
    // For a perk the id decides what is given, so the amount can stay 0; for cash and gold it is
    // the reverse.
    gift("Perk", "GIFT_XP", 0);
    gift("Perk", "GIFT_AMMO", 0);
    gift("Perk", "NOT_IN_CATALOGUE", 0);

    EXPECT_TRUE(p.AcceptDailyGift(0));
    EXPECT_EQ(p.currentCoins, 100);
    EXPECT_TRUE(p.AcceptDailyGift(1));
    EXPECT_EQ(p.currentGold, 7);
    EXPECT_TRUE(p.AcceptDailyGift(2));
    EXPECT_TRUE(p.HasTemporaryUpgrade(perk.effect, perk.type));
    // Cleared after the three gifts that succeed, so the flag shows whether a refused one changed
    // anything. Five rows make 5 the first position past the end, and -1 covers the other side.
    p.isSaveDirty = false;
    EXPECT_FALSE(p.AcceptDailyGift(3));  // refused by the purchase
    EXPECT_FALSE(p.AcceptDailyGift(4));
    EXPECT_FALSE(p.AcceptDailyGift(5));
    EXPECT_FALSE(p.AcceptDailyGift(-1));
    EXPECT_FALSE(p.isSaveDirty);
}

}  // namespace

namespace {

// The scene holds the profile but no catalogue, so each lookup meets a null catalogue. Ownership
// is still recorded; values that would come from the catalogue fall back to zero, an empty name or
// a factor of 1.
TEST(ProfileWithoutCatalogue, EveryLookupGivesItsNeutralAnswer) {
    // The types must be known before the simulation starts, because the files below name
    // components by their registered names.
    register_game_types();
    eng::SimOptions o;
    o.files = {
        {"project.json", R"({"first_scene":"Start","tags":[],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"scenes/Start.json",
         R"({"roots":[{"name":"CustomisationPlayerState","components":[{"type":"profile.CustomisationPlayer"}]}]})"},
    };
    eng::Sim sim(std::move(o));
    // Starting loads the first scene and with it the profile, so the persistent instance can be
    // fetched only after this.
    sim.start();
    CP* p = CP::GetPersistentInstance();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(qs::CustomisationMgr::GetFromCustomisationCentral(), nullptr);

    EXPECT_TRUE(p->AcceptWeaponLevel("GUN", 0, "P", true));
    EXPECT_EQ(p->GetWeaponUses("GUN", 0), 0);
    EXPECT_EQ(p->GetEquippedWeaponStats().maxClip, 0);
    EXPECT_EQ(p->GetCooldownAmount("GUN", 0), 0);
    EXPECT_EQ(p->GetEquippedInGameWeaponName(), "");
    // Nothing is compared for this call, the one after it and the last two of the test; they pass
    // by returning without a catalogue.
    p->ConfigureInGameWeapon();
    p->EquipDefaultGearItem(qs::GearType::Clothing);
    EXPECT_EQ(p->GetNumOwnedClothes(), 0);
    // The gear is accepted, yet it does not count as armour in the next check, since no catalogue
    // entry describes it.
    EXPECT_TRUE(p->AcceptBoughtGear("V", qs::GearType::Clothing, "Chest", 2, 3));
    EXPECT_FALSE(p->IsArmourOwned());
    EXPECT_FLOAT_EQ(p->GetEquippedItemsDefenseMultiplier(), 1.0f);
    // The tattoo is bought but its perk cannot be looked up, so both slots remain free.
    EXPECT_TRUE(p->AcceptBoughtTattoo("Arm", "INK", 2, {"XP_15"}));
    EXPECT_EQ(p->GetRemainingSlotsOnEquippedTattoo(), 2);
    EXPECT_FALSE(p->AcceptDailyGift(0));
    p->ConfigCharacterDatabase("FE", "V", qs::GearType::Clothing);
    p->UpdateFrontendCharacterDatabase("V", qs::GearType::Clothing);
}

}  // namespace

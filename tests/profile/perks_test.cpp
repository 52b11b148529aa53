// Perks in play: the figures they change, invincibility, the loadout and how perks run out.
#include <gtest/gtest.h>

#include <functional>

#include "combat/combat_controller.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_strike_receiver.hpp"
#include "levels/level_manager.hpp"
#include "profile/utc_now.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using namespace equip_test;
using qs::LevelType;
using qs::catalogue::ConsumableRow;
using qs::profile::ModifierToWhat;
using qs::profile::MultiplierToWhat;
using LimitedBy = CP::TemporaryUpgrade::LimitedBy;
using Mode = qs::profile::UpgradeBase::Mode;

// An expiry beyond the simulated time of these tests, so a perk that uses it does not lapse on its
// own.
const eng::DateTime kFar = eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0);

// A defence perk that waits in the profile until it is fired. The minutes become the countdown, so
// 0.5 gives 30 seconds. No floor lifetime is set, which is why the bought perk carries a limit of
// -1.
ConsumableRow triggered(const char* id, float minutes) {
    ConsumableRow r;
    r.effect = ConsumedEffect::Multiplier_Defense_Triggered;
    r.analyticsId = id;
    r.multiplierValue = 0.5f;
    r.lifetimeMinutes = minutes;
    return r;
}

TEST(ProfilePerkFigures, HowLoadoutTemporaryAndTimedPerksCombine) {
    EquipSim s;
    CP& p = s.profile();
    // Filling the loadout directly skips DoPerksLoadout, so no perk is filtered out by level kind.
    p.temporaryUpgradeLoadout = {temp(mult(MultiplierToWhat::XP, 2)),
                                 temp(mult(MultiplierToWhat::Health, 1.2f)),
                                 temp(mult(MultiplierToWhat::XP, 1.5f)),
                                 temp(mult(MultiplierToWhat::Health, 1.5f)),
                                 temp(mult(MultiplierToWhat::CashBagContents, 1.2f)),
                                 temp(mult(MultiplierToWhat::CashBagContents, 1.5f)),
                                 temp(mult(MultiplierToWhat::ComboScore, 3)),
                                 temp(mult(MultiplierToWhat::StarRequirement, 3)),
                                 temp(mod(ModifierToWhat::EndlessStart, 5))};
    // XP perks multiply: 2 * 1.5 = 3. The timed perk added next counts without being in the
    // loadout, giving 3 * 1.5 = 4.5.
    EXPECT_FLOAT_EQ(p.GetStatsMultiplier(MultiplierToWhat::XP), 3.0f);
    p.timeBasedUpgrades.push_back(timed(mult(MultiplierToWhat::XP, 1.5f), kFar));
    EXPECT_FLOAT_EQ(p.GetStatsMultiplier(MultiplierToWhat::XP), 4.5f);
    EXPECT_FLOAT_EQ(p.GetStatsMultiplier(MultiplierToWhat::AttackPower), 1.0f);
    // Health takes the first match, 1.2, and not the product 1.8. Cash bag contents do not
    // multiply either and give 1.5.
    EXPECT_FLOAT_EQ(p.GetHealthMultiplier(), 1.2f);
    EXPECT_FLOAT_EQ(p.GetCashBagContentsMultiplier(), 1.5f);
    // The endless start comes back one lower than the perk's value, 5 giving 4.
    EXPECT_EQ(p.GetEndlessStartModifier(), 4);
    // Combo score and star requirement stay at 1 although the loadout holds a perk of 3 for both.
    EXPECT_FLOAT_EQ(p.GetComboScoreMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetStarRequirementMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(p.GetVendingPricesDiscount(), 0.0f);
    EXPECT_FLOAT_EQ(p.GetMultiplierModifier(), 1.0f);
    EXPECT_EQ(p.GetRevivePriceModifier(), 0);

    // Extra time reads every temporary perk, whatever the level's loadout.
    p.temporaryUpgrades = {temp(mod(ModifierToWhat::ExtraLevelTime, 30, Mode::Endless)),
                           temp(mod(ModifierToWhat::ExtraLevelTime, 15, Mode::Tower))};
    // Rebuilding the loadout throws out the perks placed there by hand, so the endless start falls
    // to 0 and not to -1. The extra time still adds the endless 30 and the tower 15.
    p.DoPerksLoadout(LevelType::Normal);
    EXPECT_EQ(p.GetExtraTimeModifier(), 45);
    EXPECT_EQ(p.GetEndlessStartModifier(), 0);
    p.UseExtraTimeModifier();
    EXPECT_EQ(p.temporaryUpgrades[0]->numOfLimit, 0);

    // A multiplier of exactly 1 is refused along with zero and negative values, while a value
    // below 1 such as 0.5 is accepted.
    for (float value : {1.0f, 0.0f, -2.0f}) EXPECT_FALSE(CP::IsValidMultiplier(value)) << value;
    EXPECT_TRUE(CP::IsValidMultiplier(0.5f));

    // A consumable the profile cannot translate is no temporary perk.
    ConsumableRow row;
    row.effect = ConsumedEffect::Multipler_XP;
    row.analyticsId = "XP_X";
    row.multiplierValue = 1.5f;
    const Perk known = s.perk(row);
    p.temporaryUpgrades.push_back(temp(p.Translate(known.effect, known.type)));
    EXPECT_TRUE(p.HasTemporaryUpgrade(known.effect, known.type));
    // An effect value with no matching enumerator has to give a plain false.
    EXPECT_FALSE(p.HasTemporaryUpgrade(ConsumedEffect(99), known.type));
}

TEST(ProfilePerkFigures, EachFigureReadsItsOwnListAndMatch) {
    EquipSim s;
    CP& p = s.profile();
    // The figure is kept as a callable so that the same table can be evaluated twice, first with
    // nothing held and again once the lists are filled. The lambdas read the live profile through
    // a reference.
    struct Case {
        const char* what;
        std::function<float()> figure;
        float neutral, expected;
    };
    const Case cases[] = {
        {"punch power: first of the loadout", [&] { return p.GetPunchPowerMultiplier(); }, 1, 1.3f},
        {"kick power: first of the loadout", [&] { return p.GetKickPowerMultiplier(); }, 1, 1.4f},
        {"enemy strength: first of the loadout", [&] { return p.GetEnemyStrengthModifier(); }, 1, 2},
        {"cash-bag drop rate: first of the loadout", [&] { return p.GetCashBagDropRateMultiplier(); }, 1, 1.1f},
        {"vending discount: first of the loadout", [&] { return p.GetVendingPricesDiscount(); }, 0, 0.2f},
        {"score multiplier reset: first of the loadout", [&] { return p.GetMultiplierModifier(); }, 1, 3},
        {"gun targets: first of the loadout", [&] { return float(p.GetWeaponTargetCountModifier()); }, 0, 2},
        {"shop gun targets: first of all temporary perks",
         [&] { return float(p.GetDisplayWeaponTargetCountModifier()); }, 0, 7},
        {"revive price: first of the loadout", [&] { return float(p.GetRevivePriceModifier()); }, 0, 4},
        {"weapon durability: first of the worn tattoo", [&] { return p.GetDurabilityMultiplier(); }, 1, 1.5f},
        {"tattoo money: last of the worn tattoo", [&] { return p.GetCashEndModifier(); }, 0, 20},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.figure(), c.neutral) << "nothing held: " << c.what;

    // Each figure has a decoy in the lists it must not read, and a later match it must skip
    // (or take, for the last-match figures).
    const std::shared_ptr<CP::TemporaryUpgrade> not_in_play[] = {
        temp(mod(ModifierToWhat::WeaponTargetCount, 7)), temp(mult(MultiplierToWhat::PunchPower, 9)),
        temp(mult(MultiplierToWhat::Durability, 9)), temp(mod(ModifierToWhat::Cash, 9))};
    // The 7 for gun targets is a decoy for the figure used in play, which expects 2 from the
    // loadout, but it is the right answer for the shop figure, which reads this list.
    p.temporaryUpgrades.assign(std::begin(not_in_play), std::end(not_in_play));
    p.timeBasedUpgrades = {timed(mult(MultiplierToWhat::KickPower, 9), kFar),
                           timed(mult(MultiplierToWhat::Durability, 9), kFar)};
    p.permanentUpgrades = {mult(MultiplierToWhat::ThugPower, 9)};
    // Where a kind appears twice, the expected value comes first and a larger one follows, so
    // taking the last, the largest or the product would fail.
    p.temporaryUpgradeLoadout = {temp(mult(MultiplierToWhat::PunchPower, 1.3f)),
                                 temp(mult(MultiplierToWhat::PunchPower, 1.6f)),
                                 temp(mult(MultiplierToWhat::KickPower, 1.4f)),
                                 temp(mult(MultiplierToWhat::ThugPower, 2)),
                                 temp(mult(MultiplierToWhat::CashBagDropRate, 1.1f)),
                                 temp(mult(MultiplierToWhat::CashBagDropRate, 1.9f)),
                                 temp(mult(MultiplierToWhat::VendingPrices, 0.2f)),
                                 temp(mult(MultiplierToWhat::VendingPrices, 0.5f)),
                                 temp(mod(ModifierToWhat::Multiplier, 3)),
                                 temp(mod(ModifierToWhat::Multiplier, 5)),
                                 temp(mod(ModifierToWhat::WeaponTargetCount, 2)),
                                 temp(mod(ModifierToWhat::WeaponTargetCount, 5)),
                                 temp(mod(ModifierToWhat::RevivePrice, 4)),
                                 temp(mod(ModifierToWhat::RevivePrice, 6)),
                                 temp(mult(MultiplierToWhat::Durability, 9)),
                                 temp(mod(ModifierToWhat::Cash, 9))};
    // Slots 0 and 2 hold durability 1.5 and 2.5, slots 1 and 3 hold cash 10 and 20. Durability
    // stops at the first match and gives 1.5, while cash keeps the last and gives 20. The 9s in
    // the other lists must not show up.
    auto tattoo = wear_tattoo(p, "TAT", 4);
    tattoo->ApplyPerk(timed(mult(MultiplierToWhat::Durability, 1.5f), kFar), 0);
    tattoo->ApplyPerk(timed(mod(ModifierToWhat::Cash, 10), kFar), 1);
    tattoo->ApplyPerk(timed(mult(MultiplierToWhat::Durability, 2.5f), kFar), 2);
    tattoo->ApplyPerk(timed(mod(ModifierToWhat::Cash, 20), kFar), 3);
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.figure(), c.expected) << c.what;

    // The perk display's refresh flag: raised by a change, lowered once the display has read it.
    p.BuffViewUpdated();
    EXPECT_FALSE(p.ShouldBuffViewUpdate());
    p.temporaryUpgrades.push_back(temp(mod(ModifierToWhat::ExtraLevelTime, 30)));
    p.UseExtraTimeModifier();
    EXPECT_TRUE(p.ShouldBuffViewUpdate());
    p.BuffViewUpdated();
    EXPECT_FALSE(p.ShouldBuffViewUpdate());
}

TEST(ProfilePerkFigures, WornClothingDefenceMultiplies) {
    EquipSim s;
    CP& p = s.profile();
    s.gear("V8", qs::GearType::Clothing, "Chest", 1, 1, 0.8f);
    s.gear("V9", qs::GearType::Clothing, "Back", 1, 1, 0.9f);
    EXPECT_FLOAT_EQ(p.GetEquippedItemsDefenseMultiplier(), 1.0f);
    ASSERT_TRUE(p.AcceptBoughtGear("V8", qs::GearType::Clothing, "Chest", 1, 1));
    ASSERT_TRUE(p.AcceptBoughtGear("V9", qs::GearType::Clothing, "Back", 1, 1));
    // Gear missing from the catalogue can still be accepted, but it adds no factor, so the result
    // stays 0.8 * 0.9 = 0.72.
    ASSERT_TRUE(p.AcceptBoughtGear("NOT_IN_CATALOGUE", qs::GearType::Clothing, "Belly", 1, 1));
    EXPECT_NEAR(p.GetEquippedItemsDefenseMultiplier(), 0.72f, 1e-6);
}

TEST(ProfilePerkFigures, InvincibilityBoughtOrTriggeredAndItsCountdown) {
    EquipSim s;
    CP& p = s.profile();
    // A defence multiplier in the loadout is enough to count as invincible. It is not a countdown,
    // so the remaining time is 0, and there is nothing to trigger.
    p.temporaryUpgradeLoadout = {temp(mult(MultiplierToWhat::Defence, 0.25f))};
    EXPECT_TRUE(p.IsPlayerInvincible());
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 0);
    EXPECT_FALSE(p.HasTriggerableInvincibility());

    const Perk half = s.perk(triggered("TRIG_HALF", 0.5f));
    ASSERT_TRUE(p.AcceptBoughtConsumable(half.effect, half.type));
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.temporaryUpgrades[0]->numOfLimit, -1);
    // The rebuilt loadout drops the 0.25 perk and takes in the bought one, which gives no
    // protection until it is fired.
    p.DoPerksLoadout(LevelType::Normal);
    EXPECT_FALSE(p.IsPlayerInvincible());
    EXPECT_TRUE(p.HasTriggerableInvincibility());

    // Firing swaps the waiting perk for a countdown in the profile's list, so the list still holds
    // one entry. Its defence value then counts as a normal multiplier.
    p.TriggerInvincibility();
    EXPECT_FALSE(p.HasTriggerableInvincibility());
    EXPECT_TRUE(p.IsPlayerInvincible());
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 30);
    EXPECT_FLOAT_EQ(p.GetStatsMultiplier(MultiplierToWhat::Defence), 0.5f);
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_NE(dynamic_cast<CP::CountdownUpgrade*>(p.temporaryUpgrades[0].get()), nullptr);

    // 32 steps of 1/64 s make half a second. The 29.5 s left are reported as 29, as the figure
    // drops the fraction. A step of 1/64 is exact in binary, so the sum does not drift.
    s.sim().steps(32, 1.0 / 64);
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 29);

    // Paused level time holds the countdown; leaving the level drops it.
    qs::LevelManager::Instance()->SetPauseTimeinLevel(true);
    s.sim().steps(64, 1.0 / 64);
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 29);
    // The level time must run again here, because countdowns stand still while it is paused and
    // the last step of this test relies on one ending.
    qs::LevelManager::Instance()->SetPauseTimeinLevel(false);
    qs::LevelManager::Instance()->LevelQuit.raise();
    EXPECT_TRUE(p.temporaryUpgrades.empty());

    // Firing with nothing to fire leaves an empty countdown that ends at the next step.
    p.temporaryUpgradeLoadout.clear();
    p.TriggerInvincibility();
    EXPECT_EQ(p.temporaryUpgrades.size(), 1u);
    s.sim().step();
    EXPECT_TRUE(p.temporaryUpgrades.empty());
    EXPECT_TRUE(p.temporaryUpgradeLoadout.empty());
}

TEST(ProfilePerkFigures, IconQueries) {
    EquipSim s;
    CP& p = s.profile();
    // The old text shows that a failed query clears the icon and does not leave the caller's value
    // in place.
    std::string icon = "stale";
    EXPECT_FALSE(p.HasTattooBuff(icon));
    EXPECT_EQ(icon, "");
    EXPECT_FALSE(p.HasTotalCashBuff(icon));

    auto cash = mult(MultiplierToWhat::Cash, 2);
    cash->hudIconName = "icon_cash";
    auto tattooCash = mult(MultiplierToWhat::TattooCash, 2);
    tattooCash->hudIconName = "icon_ink";
    // The tattoo perk comes first, so the total cash query must pass over it to reach icon_cash.
    p.temporaryUpgrades = {temp(tattooCash), temp(cash)};
    EXPECT_TRUE(p.HasTattooBuff(icon));
    EXPECT_EQ(icon, "icon_ink");
    EXPECT_TRUE(p.HasTotalCashBuff(icon));
    EXPECT_EQ(icon, "icon_cash");
    auto permanent = mult(MultiplierToWhat::Cash, 3);
    permanent->hudIconName = "icon_forever";
    // Permanent perks are searched before temporary ones, so this icon wins although the temporary
    // cash perk is still held.
    p.permanentUpgrades = {permanent};
    EXPECT_TRUE(p.HasTotalCashBuff(icon));
    EXPECT_EQ(icon, "icon_forever");
    EXPECT_FLOAT_EQ(p.GetTattooCashMultiplier(), 2.0f);
}

TEST(ProfilePerkLifeCycle, LoadoutTakesThePerksOfTheLevelsKindTattooPerksIncluded) {
    EquipSim s;
    CP& p = s.profile();
    // The values 2, 3 and 5 make each product reveal which perks were taken: a normal level gives
    // 2 * 5 = 10, and a wrongly added endless perk would make it 30.
    auto tower = temp(mult(MultiplierToWhat::XP, 2, Mode::Tower));
    auto endless = temp(mult(MultiplierToWhat::XP, 3, Mode::Endless));
    auto both = temp(mult(MultiplierToWhat::XP, 5, Mode::Both));
    p.temporaryUpgrades = {tower, endless, both};
    auto tattoo = wear_tattoo(p, "INK", 3);
    auto inkTower = timed(mod(ModifierToWhat::AmmoPool, 1, Mode::Tower), kFar);
    auto inkEndless = timed(mod(ModifierToWhat::AmmoPool, 2, Mode::Endless), kFar);
    tattoo->ApplyPerk(inkTower, 0);
    tattoo->ApplyPerk(inkEndless, 2);

    p.DoPerksLoadout(LevelType::Normal);
    // The comparison is by pointer, so the loadout must share the profile's own perk objects, with
    // those from the tattoo after the temporary ones.
    EXPECT_EQ(p.temporaryUpgradeLoadout, (std::vector<std::shared_ptr<CP::Upgrade>>{tower, both, inkTower}));
    EXPECT_FLOAT_EQ(p.GetStatsMultiplier(MultiplierToWhat::XP), 10.0f);
    // The worn tattoo counts both of its perks whatever their mode, 1 + 2 = 3, and the loadout
    // then adds the one that fits the level a second time.
    EXPECT_EQ(p.GetAmmoPoolModifier(), 3 + 1);  // the worn tattoo's perks, then the loadout's

    p.DoPerksLoadout(LevelType::Endless);
    EXPECT_EQ(p.temporaryUpgradeLoadout, (std::vector<std::shared_ptr<CP::Upgrade>>{endless, both, inkEndless}));
    EXPECT_EQ(p.GetAmmoPoolModifier(), 3 + 2);

    p.equippedTattoos().clear();
    // The loadout keeps its own pointers to the tattoo's perks, so taking off the tattoo alone
    // would still leave ammunition from it.
    p.temporaryUpgradeLoadout.clear();
    EXPECT_EQ(p.GetAmmoPoolModifier(), 0);
}

TEST(ProfilePerkLifeCycle, FloorsAndWavesUseUpTheLoadoutsPerks) {
    EquipSim s;
    CP& p = s.profile();
    auto last = temp(mult(MultiplierToWhat::XP, 2, Mode::Tower), 1);
    auto two = temp(mult(MultiplierToWhat::Cash, 2, Mode::Tower), 2);
    auto away = temp(mult(MultiplierToWhat::PunchPower, 2, Mode::Endless), 1);
    auto waves = temp(mult(MultiplierToWhat::KickPower, 2), 3, LimitedBy::Waves);
    auto uses = temp(mod(ModifierToWhat::ExtraLevelTime, 10), 0, LimitedBy::Uses);
    uses->numOfLimit = 2;
    auto trigger = std::make_shared<CP::TriggerableUpgrade>();
    trigger->upgradeToTrigger = mult(MultiplierToWhat::Defence, 0.5f);
    auto triggerable = temp(trigger, -1);
    p.temporaryUpgrades = {last, two, away, waves, uses, triggerable};

    p.DoPerksLoadout(LevelType::Normal);
    // Lowered by hand so that the check after the call proves that ResolveTemporaryUpgrades raised
    // it.
    p.upgradesUpdated = false;
    p.ResolveTemporaryUpgrades();
    // One floor is taken from the loadout's perks: "last" goes from 1 to 0 and leaves, "two" drops
    // to 1. "waves" leaves with all three of its waves unused because the run is over. "away" was
    // not in this loadout, and "uses" is not counted in floors, so both keep their limits.
    EXPECT_EQ(p.temporaryUpgrades, (std::vector<std::shared_ptr<CP::TemporaryUpgrade>>{two, away, uses, triggerable}));
    EXPECT_EQ(two->numOfLimit, 1);
    EXPECT_EQ(away->numOfLimit, 1);
    EXPECT_EQ(uses->numOfLimit, 2);
    // An unlimited perk is counted down like the others but is kept, because a limit that starts
    // below zero moves away from zero. Code that tests for unlimited must therefore accept any
    // negative value, not just -1.
    EXPECT_EQ(triggerable->numOfLimit, -2);
    EXPECT_TRUE(p.temporaryUpgradeLoadout.empty());
    EXPECT_TRUE(p.upgradesUpdated);

    // Endless waves count down one by one; the end of the run takes what is left.
    auto waves2 = temp(mult(MultiplierToWhat::KickPower, 2), 2, LimitedBy::Waves);
    p.temporaryUpgrades.push_back(waves2);
    p.DoPerksLoadout(LevelType::Endless);
    // Only perks limited by waves are counted here; "away" is in the same loadout but is limited
    // by floors and keeps its 1.
    p.RemoveExpiredWaveBasedUpgrades();
    EXPECT_EQ(waves2->numOfLimit, 1);
    EXPECT_EQ(away->numOfLimit, 1);
    p.DoPerksLoadout(LevelType::Endless);
    p.ResolveTemporaryUpgrades();
    // "away" has used its last floor, and waves2 is removed with one wave left.
    EXPECT_EQ(p.temporaryUpgrades, (std::vector<std::shared_ptr<CP::TemporaryUpgrade>>{two, uses, triggerable}));
    EXPECT_EQ(two->numOfLimit, 1);  // a tower perk does not count endless floors
}

TEST(ProfilePerkLifeCycle, ATriggeredCountdownEndsAndResetsThePlayersDamageTaken) {
    EquipSim s;
    CP& p = s.profile();
    const Perk twoMinutes = s.perk(triggered("TRIG_2", 2));
    ASSERT_TRUE(p.AcceptBoughtConsumable(twoMinutes.effect, twoMinutes.type));
    p.DoPerksLoadout(LevelType::Normal);
    p.TriggerInvincibility();
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 120);

    // Building the player logs this error because the simulated files lack the resource, so it has
    // to be announced before the components are added.
    s.sim().expect_error("resource \"InputCategory\" is missing");
    eng::Object* o = s.sim().world().create_object("Player");
    o->add<qs::CombatController>();
    qs::PlayerController* player = o->add<qs::PlayerController>();
    qs::PlayerStrikeReceiver* receiver = player->m_PlayerStrikeReceiver.get();
    ASSERT_NE(receiver, nullptr);
    qs::PlayerInitializationData data;
    // The running countdown reaches the player through the initialization data, which carries its
    // 0.5 as the damage multiplier.
    p.FillPlayerInitializationData(data);
    EXPECT_FLOAT_EQ(data.DamageTakenMultiplier, 0.5f);
    receiver->SetDamageTakenMultiplier(data);
    EXPECT_FLOAT_EQ(receiver->GetDamageTakenMultiplier(), 0.5f);

    // 119 * 4 steps of 0.25 s are 119 of the 120 seconds. The five steps that follow add 1.25 s,
    // one step more than the last second needs.
    s.sim().steps(119 * 4, 0.25);
    EXPECT_EQ(p.GetInvincibilityTimeRemaining(), 1);
    EXPECT_FLOAT_EQ(receiver->GetDamageTakenMultiplier(), 0.5f);
    s.sim().steps(5, 0.25);
    EXPECT_FALSE(p.IsPlayerInvincible());
    EXPECT_TRUE(p.temporaryUpgrades.empty());
    EXPECT_TRUE(p.temporaryUpgradeLoadout.empty());
    // The test does not touch the receiver after setting 0.5, so the return to 1 comes from the
    // countdown's end.
    EXPECT_FLOAT_EQ(receiver->GetDamageTakenMultiplier(), 1.0f);
}

TEST(ProfilePerkLifeCycle, ACountdownRunsOutWithoutAPlayer) {
    EquipSim s;
    CP& p = s.profile();
    const Perk halfMinute = s.perk(triggered("TRIG_H", 0.5f));
    ASSERT_TRUE(p.AcceptBoughtConsumable(halfMinute.effect, halfMinute.type));
    p.DoPerksLoadout(LevelType::Normal);
    p.TriggerInvincibility();
    ASSERT_EQ(p.GetInvincibilityTimeRemaining(), 30);
    // With no player in the world, the end of the countdown has no receiver to reset and must
    // still clear both lists.
    ASSERT_EQ(qs::PlayerController::LocalPlayer(), nullptr);
    s.sim().steps(31 * 4, 0.25);
    EXPECT_FALSE(p.IsPlayerInvincible());
    EXPECT_TRUE(p.temporaryUpgrades.empty());
    EXPECT_TRUE(p.temporaryUpgradeLoadout.empty());
}

TEST(ProfilePerkLifeCycle, FloorBonusesSupersededEndlessPerksAndExpiredTattooPerks) {
    EquipSim s;
    CP& p = s.profile();
    auto xp2 = temp(mult(MultiplierToWhat::XP, 2), 1);
    auto xp15 = temp(mult(MultiplierToWhat::XP, 1.5f), 3);
    p.temporaryUpgrades = {xp2, xp15};
    p.DoPerksLoadout(LevelType::Normal);
    // Both start at 0 to show that the call assigns the products, since multiplying into them
    // would leave 0.
    float xp = 0, cash = 0;
    // The call also spends a floor: xp2 goes from 1 to 0 and is removed, xp15 goes from 3 to 2.
    p.AwardingFloorBonuses(xp, cash);
    EXPECT_FLOAT_EQ(xp, 3.0f);
    EXPECT_FLOAT_EQ(cash, 1.0f);
    EXPECT_EQ(p.temporaryUpgrades, (std::vector<std::shared_ptr<CP::TemporaryUpgrade>>{xp15}));
    EXPECT_EQ(xp15->numOfLimit, 2);

    // A stronger endless perk supersedes the weaker one, which stays in this level's loadout.
    ConsumableRow row;
    row.effect = ConsumedEffect::Multipler_XP;
    row.analyticsId = "XP_ENDLESS_3";
    row.multiplierValue = 3;
    row.lifetimeFloors = 1;
    row.modeTags = {"Endless"};
    const Perk stronger = s.perk(row);
    p.DoPerksLoadout(LevelType::Normal);
    p.upgradesUpdated = false;
    ASSERT_TRUE(p.AcceptBoughtConsumable(stronger.effect, stronger.type));
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    EXPECT_EQ(p.temporaryUpgrades[0]->upgrade->GetUniqueTag(), "XP_ENDLESS_3");
    EXPECT_EQ(p.temporaryUpgradeLoadout, (std::vector<std::shared_ptr<CP::Upgrade>>{xp15}));
    EXPECT_TRUE(p.upgradesUpdated);

    // An expired tattoo perk is emptied at the next tick of the repeating timer.
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", 10, true));
    auto tattoo = wear_tattoo(p, "INK", 2);
    // The perk lapses between the two checks below, which fall at 3.125 s and 4.125 s.
    auto pool = timed(mod(ModifierToWhat::AmmoPool, 4), qs::UtcNow().add_seconds(3.5));
    tattoo->ApplyPerk(pool, 0);
    tattoo->ApplyPerk(timed(mult(MultiplierToWhat::XP, 2), kFar), 1);
    p.DoPerksLoadout(LevelType::Normal);
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 10);  // clip 6, the worn pool 4 twice
    p.Init();
    // Cleared after Init, so that a dirty flag seen later comes from the timer's work.
    p.isSaveDirty = false;
    s.sim().steps(25, 0.125);  // 3.125 s: the first tick finds nothing expired
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(0), pool);
    EXPECT_FALSE(p.isSaveDirty);
    s.sim().steps(8, 0.125);
    // The slot is emptied in place, so the perk in slot 1 keeps its index.
    EXPECT_EQ(tattoo->GetUpgradeAtIndex(0), nullptr);
    EXPECT_NE(tattoo->GetUpgradeAtIndex(1), nullptr);
    EXPECT_TRUE(p.isSaveDirty);
    // The perk must leave the loadout as well, or its shared pointer would go on adding ammunition
    // after the tattoo has lost it.
    EXPECT_EQ(std::count(p.temporaryUpgradeLoadout.begin(), p.temporaryUpgradeLoadout.end(), pool), 0);
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 6);
}

}  // namespace

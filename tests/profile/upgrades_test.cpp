/*
 * Follows profile perks from text or catalogue entry to object and back. ParseUpgrade reads a
 * caret-separated text that spells out kind and values, ParseUpgradeWithUID starts from a
 * catalogue tag and lets the catalogue supply the values, and Translate builds a perk from a
 * consumable and its effect. Further tests cover comparing perks, mapping a perk back to its
 * effect and the two kinds of running time. Tests that look up catalogue tags create a ProfileSim
 * first, while the time tests read the simulated clock and need one alive.
 */
#include "profile/upgrades.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "tests/profile/profile_fixture.hpp"

namespace {

using namespace qs::profile;
using profile_test::ProfileSim;
using E = ConsumedEffect;

// Sets only target and value. Tag, icon and mode keep their defaults, so tests that look at those
// set them themselves.
std::shared_ptr<MultiplierUpgrade> multiplier(MultiplierToWhat what, float value) {
    auto m = std::make_shared<MultiplierUpgrade>();
    m->toWhat = what;
    m->multiplier = value;
    return m;
}

TEST(Upgrades, SamePerkAndSupersedingCompareKindTargetAndValue) {
    auto a = multiplier(MultiplierToWhat::XP, 1.5f);
    auto b = multiplier(MultiplierToWhat::XP, 1.5f);
    auto two = multiplier(MultiplierToWhat::XP, 2.0f);
    auto cash = multiplier(MultiplierToWhat::Cash, 1.5f);
    // Sameness goes by content, as these are two separate objects. Target and value both have to
    // agree.
    EXPECT_TRUE(a->IsTheSameAs(b.get()));
    EXPECT_FALSE(a->IsTheSameAs(cash.get()));
    EXPECT_FALSE(a->IsTheSameAs(nullptr));
    // A perk supersedes another only for the same target and with a higher value: 2.0 beats 1.5
    // for XP, but says nothing about the 1.5 for Cash.
    EXPECT_TRUE(two->IsUpgradeTo(a.get()));
    EXPECT_FALSE(a->IsUpgradeTo(two.get()));
    EXPECT_FALSE(two->IsUpgradeTo(cash.get()));

    ModifierUpgrade time;
    time.modifier = 30;
    ModifierUpgrade start;
    start.toWhat = ModifierToWhat::EndlessStart;
    EXPECT_FALSE(time.IsTheSameAs(a.get()));  // another kind
    EXPECT_TRUE(time.IsDisplayedOnBuffView());
    EXPECT_FALSE(start.IsDisplayedOnBuffView());

    // A triggerable perk is compared through the perk it holds. Two equal inner perks make it the
    // same but no upgrade, and an empty one does not match a filled one.
    TriggerableUpgrade t1, t2;
    t1.upgradeToTrigger = multiplier(MultiplierToWhat::Defence, 0.5f);
    t2.upgradeToTrigger = multiplier(MultiplierToWhat::Defence, 0.5f);
    EXPECT_TRUE(t1.IsTheSameAs(&t2));
    EXPECT_FALSE(t1.IsUpgradeTo(&t2));
    t2.upgradeToTrigger = nullptr;
    EXPECT_FALSE(t2.IsTheSameAs(&t1));

    // The matcher is built from one perk and tested on another object with equal content. A
    // stronger perk of the same target is not a match.
    IsTheUpgrade matcher(a);
    TemporaryUpgrade holder;
    holder.upgrade = b;
    EXPECT_TRUE(matcher.PredicateTemporary(&holder));
    holder.upgrade = two;
    EXPECT_FALSE(matcher.PredicateTemporary(&holder));
}

TEST(Upgrades, UsedUpKindsAreNeitherSavedNorTagged) {
    std::vector<std::shared_ptr<BaseUpgrade>> kinds = {
        std::make_shared<AmmoBox>(), std::make_shared<HealthUpgrade>(), std::make_shared<ShieldRefillUpgrade>(),
        std::make_shared<StaminaUpgrade>(), std::make_shared<WeaponChangeUpgrade>()};
    for (const auto& k : kinds) {
        // The tag is set on purpose: GetUniqueTag has to hold it back for these kinds, so an empty
        // answer is not just the default.
        k->uniqueID = "SOME_TAG";
        EXPECT_FALSE(k->IsSaved());
        EXPECT_FALSE(k->IsDisplayedOnBuffView());
        EXPECT_EQ(k->GetUniqueTag(), "");
    }
    EXPECT_TRUE(multiplier(MultiplierToWhat::XP, 1)->IsSaved());
}

TEST(Upgrades, ParseUpgradeReadsOldStyleTexts) {
    ProfileSim ps;
    // The items are kind, target, value and icon, with an optional endless flag last. The text has
    // no tag, so the parser finds one by comparing target and value with the catalogue.
    auto xp = std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgrade("Multiplier^XP^1.5^icon"));
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->toWhat, MultiplierToWhat::XP);
    EXPECT_EQ(xp->multiplier, 1.5f);
    EXPECT_EQ(xp->hudIconName, "icon");
    EXPECT_FALSE(xp->IsEndlessOnly);
    EXPECT_EQ(xp->uniqueID, "XP_15");  // the first catalogue XP consumable of exactly 1.5

    auto endless =
        std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgrade("Multiplier^XP^1.5^icon^True"));
    ASSERT_TRUE(endless);
    EXPECT_TRUE(endless->IsEndlessOnly);

    // Target names and the flag are read without regard to case.
    auto lower = std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgrade("Multiplier^xp^2^i^FALSE"));
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->toWhat, MultiplierToWhat::XP);
    EXPECT_EQ(lower->uniqueID, "XP_2");

    // A target that is not known does not make the text fail. It falls back to AttackPower, and
    // the tag stays empty because no catalogue entry fits that pair.
    auto unknown = std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgrade("Multiplier^Speed^2^i"));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->toWhat, MultiplierToWhat::AttackPower);
    EXPECT_EQ(unknown->uniqueID, "");  // no attack consumable of 2

    // For this kind the second item is a weapon tag and the third a whole number of seconds. The
    // text ends with the icon.
    auto cooldown =
        std::dynamic_pointer_cast<WeaponCooldownUpgrade>(UpgradeBase::ParseUpgrade("WeaponCooldown^RPG^5^icon_cd"));
    ASSERT_TRUE(cooldown);
    EXPECT_EQ(cooldown->weaponName, "RPG");
    EXPECT_EQ(cooldown->timeReduction, 5);
    EXPECT_EQ(cooldown->hudIconName, "icon_cd");

    auto modifier =
        std::dynamic_pointer_cast<ModifierUpgrade>(UpgradeBase::ParseUpgrade("Modifier^ExtraLevelTime^30^t^True"));
    ASSERT_TRUE(modifier);
    EXPECT_EQ(modifier->modifier, 30);
    EXPECT_EQ(modifier->uniqueID, "TIME_30");

    // The first three are used-up kinds that are not rebuilt from a text. Further down, 1.5 fails
    // for a modifier, which holds whole numbers, though a multiplier accepts it. The flag has to
    // read true or false, and NaN is no value.
    for (const char* none : {"Stamina^3^icon", "ShieldRefill^2^i", "WeaponChange^i", "Bogus", "",
                             // malformed values and missing items give nothing rather than a fault
                             "Multiplier^XP^abc^i", "Multiplier^XP", "Health^^i", "Modifier^Cash^1.5^i",
                             "Multiplier^XP^1.5^i^maybe", "WeaponCooldown^RPG^5", "AmmoBox^RPG", "Multiplier^XP^NaN^i"})
        EXPECT_EQ(UpgradeBase::ParseUpgrade(none), nullptr) << '"' << none << '"';
}

TEST(Upgrades, SaveTextsOfBothStyles) {
    ProfileSim ps;
    auto xp = multiplier(MultiplierToWhat::XP, 1.5f);
    xp->hudIconName = "icon_xp";
    xp->uniqueID = "XP_15";
    // The old style spells out all the values and writes the endless flag even when it is false.
    // The newer style needs just the tag, since the rest can be looked up.
    EXPECT_EQ(xp->GetOldStyleSaveStr(), "Multiplier^XP^1.5^icon_xp^False");
    EXPECT_EQ(xp->GetSaveStr(), "XP_15");

    WeaponCooldownUpgrade cd;
    cd.weaponName = "RPG";
    cd.timeReduction = 5;
    cd.hudIconName = "icon_cd";
    // No tag is set on this perk, and both styles give the full text, so weapon and seconds are
    // not lost.
    EXPECT_EQ(cd.GetSaveStr(), "WeaponCooldown^RPG^5^icon_cd");
    EXPECT_EQ(cd.GetOldStyleSaveStr(), cd.GetSaveStr());

    // 0.1 has no exact binary form, so the text needs enough digits to give back the identical
    // float. The comparison below is exact for that reason.
    auto tenth = multiplier(MultiplierToWhat::Cash, 0.1f);
    auto back = std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgrade(tenth->GetOldStyleSaveStr()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->multiplier, 0.1f);
    EXPECT_EQ(back->toWhat, MultiplierToWhat::Cash);

    // Every savable old-style text reads back as the same perk.
    HealthUpgrade health;
    health.healthPoints = 40;
    health.hudIconName = "h";
    auto health_back = UpgradeBase::ParseUpgrade(health.GetOldStyleSaveStr());
    ASSERT_TRUE(health_back);
    EXPECT_TRUE(health.IsTheSameAs(health_back.get()));
}

TEST(Upgrades, ParseUpgradeWithUIDRebuildsFromTheCatalogue) {
    ProfileSim ps;
    // Only the first item counts when it is a catalogue tag. The items after it are ignored, and
    // value and icon come from the catalogue: 1.5 and icon_xp, not 9 and x.
    auto xp = std::dynamic_pointer_cast<MultiplierUpgrade>(UpgradeBase::ParseUpgradeWithUID("XP_15^junk^9^x"));
    ASSERT_TRUE(xp);
    EXPECT_EQ(xp->toWhat, MultiplierToWhat::XP);
    EXPECT_EQ(xp->multiplier, 1.5f);
    EXPECT_EQ(xp->hudIconName, "icon_xp");
    EXPECT_EQ(xp->uniqueID, "XP_15");

    // Here the first item is a kind and not a tag. Weapon and seconds are taken from the text, and
    // the perk gets the tag shared by weapon cooldowns.
    auto cd =
        std::dynamic_pointer_cast<WeaponCooldownUpgrade>(UpgradeBase::ParseUpgradeWithUID("WeaponCooldown^RPG^5^i"));
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->uniqueID, "SU_WPN_COOLDOWN");
    EXPECT_EQ(cd->weaponName, "RPG");
    EXPECT_EQ(cd->timeReduction, 5);

    EXPECT_EQ(UpgradeBase::ParseUpgradeWithUID("NOT_A_TAG"), nullptr);
    EXPECT_EQ(UpgradeBase::ParseUpgradeWithUID(""), nullptr);
    // With null as the second argument even a known tag gives no perk.
    EXPECT_EQ(UpgradeBase::ParseUpgradeWithUID("XP_15", nullptr), nullptr);
}

// The numbers all differ, 3 for the multiplier, 7 for the modifier and 2 for the minutes, so a
// test can tell which field a perk was filled from.
ConsumableType consumable(std::vector<std::string> modes) {
    ConsumableType c;
    c.uniqueTag = "TAG";
    c.hudIconName = "hud";
    c.multiplierValue = 3;
    c.modifierValue = 7;
    c.lifetimeMinutes = 2;
    c.weaponName = "RPG";
    c.modeTags = std::move(modes);
    return c;
}

TEST(Upgrades, TranslateBuildsEachKindFromAConsumable) {
    ConsumableType both = consumable({});
    // This effect becomes a Cash multiplier with a fixed 1.0. The 3 in the consumable is not used,
    // but its tag is.
    auto bonus = std::dynamic_pointer_cast<MultiplierUpgrade>(Translate(E::Bonus_XP01, &both));
    ASSERT_TRUE(bonus);
    EXPECT_EQ(bonus->toWhat, MultiplierToWhat::Cash);
    EXPECT_EQ(bonus->multiplier, 1.0f);
    EXPECT_EQ(bonus->uniqueID, "TAG");
    EXPECT_FALSE(bonus->IsEndlessOnly);

    struct ModeRow {
        std::vector<std::string> tags;
        UpgradeBase::Mode mode;
    };
    // Both tags together mean the same as no tags at all: the perk is available in both modes. A
    // single tag limits it to that mode.
    for (const ModeRow& row :
         {ModeRow{{"Tower", "Endless"}, UpgradeBase::Mode::Both}, ModeRow{{}, UpgradeBase::Mode::Both},
          ModeRow{{"Endless"}, UpgradeBase::Mode::Endless}, ModeRow{{"Tower"}, UpgradeBase::Mode::Tower}}) {
        ConsumableType c = consumable(row.tags);
        auto u = Translate(E::Multipler_XP, &c);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->ModeAvailable, row.mode);
        EXPECT_EQ(u->hudIconName, "hud");
    }

    ConsumableType endless = consumable({"Endless"});
    // Ammunition and health ignore the Endless tag and stay available in both modes. The
    // ammunition perk also carries no tag, and health takes its points from the modifier value, 7.
    auto ammo = std::dynamic_pointer_cast<AmmoBox>(Translate(E::Ammo, &endless));
    ASSERT_TRUE(ammo);
    EXPECT_EQ(ammo->uniqueID, "");
    EXPECT_EQ(ammo->weaponName, "RPG");
    EXPECT_EQ(ammo->ModeAvailable, UpgradeBase::Mode::Both);
    auto health = std::dynamic_pointer_cast<HealthUpgrade>(Translate(E::Health, &endless));
    ASSERT_TRUE(health);
    EXPECT_EQ(health->healthPoints, 7);
    EXPECT_EQ(health->ModeAvailable, UpgradeBase::Mode::Both);

    // The values are split between two objects. The outer perk gets the timeout and the mode
    // limit, the inner one the multiplier and the icon. The inner perk has neither tag nor limit,
    // because the outer one already carries them.
    auto trig = std::dynamic_pointer_cast<TriggerableUpgrade>(Translate(E::Multiplier_Defense_Triggered, &endless));
    ASSERT_TRUE(trig);
    EXPECT_EQ(trig->minuteTimeout, 2.0f);
    EXPECT_EQ(trig->ModeAvailable, UpgradeBase::Mode::Endless);
    auto inner = std::dynamic_pointer_cast<MultiplierUpgrade>(trig->upgradeToTrigger);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->toWhat, MultiplierToWhat::Defence);
    EXPECT_EQ(inner->multiplier, 3.0f);
    EXPECT_EQ(inner->uniqueID, "");
    EXPECT_EQ(inner->hudIconName, "hud");
    EXPECT_EQ(inner->ModeAvailable, UpgradeBase::Mode::Both);

    auto cd = std::dynamic_pointer_cast<WeaponCooldownUpgrade>(Translate(E::Modifer_Cooldown, &both));
    ASSERT_TRUE(cd);
    EXPECT_EQ(cd->timeReduction, 7);
    auto modifier = std::dynamic_pointer_cast<ModifierUpgrade>(Translate(E::Modifier_Reload_Weapon, &both));
    ASSERT_TRUE(modifier);
    EXPECT_EQ(modifier->toWhat, ModifierToWhat::WeaponReload);
    EXPECT_EQ(modifier->modifier, 7);

    // An effect number with no perk behind it gives null, as does a missing consumable.
    EXPECT_EQ(Translate(ConsumedEffect(33), &both), nullptr);
    EXPECT_EQ(Translate(ConsumedEffect(-1), &both), nullptr);
    EXPECT_EQ(Translate(E::Multipler_XP, nullptr), nullptr);
    // The effect decides which field is read: the multiplier value, the modifier value, or
    // neither, which gives 0.
    EXPECT_EQ(GetUpgradeModifier(E::Multipler_XP, &both), 3.0f);
    EXPECT_EQ(GetUpgradeModifier(E::Modifer_Time, &both), 7.0f);
    EXPECT_EQ(GetUpgradeModifier(E::Ammo, &both), 0.0f);
}

// The way back from perk to effect is not complete. Ammo doubles as the answer for perks without a
// group of their own and for null, so callers cannot take it to mean an ammunition perk.
TEST(Upgrades, GroupEffectOfAnUpgrade) {
    struct Row {
        std::shared_ptr<IUpgrade> upgrade;
        ConsumedEffect effect;
    };
    auto modifier = [](ModifierToWhat what) {
        auto m = std::make_shared<ModifierUpgrade>();
        m->toWhat = what;
        return m;
    };
    const Row rows[] = {
        {multiplier(MultiplierToWhat::XP, 1), E::Multipler_XP},
        {multiplier(MultiplierToWhat::CashBagContents, 1), E::Multiplier_Cash_Bag_Contents},
        {multiplier(MultiplierToWhat::VendingPrices, 1), E::Ammo},
        {multiplier(MultiplierToWhat::ThugPower, 1), E::Ammo},
        {modifier(ModifierToWhat::EndlessStart), E::Modifier_Endless_Start},
        {modifier(ModifierToWhat::RevivePrice), E::Modifier_Revive_Price},
        {modifier(ModifierToWhat::Cash), E::Ammo},
        {modifier(ModifierToWhat::AmmoPool), E::Ammo},
        {modifier(ModifierToWhat::WeaponReload), E::Ammo},
        {std::make_shared<HealthUpgrade>(), E::Ammo},
        {nullptr, E::Ammo},
    };
    for (const Row& r : rows) EXPECT_EQ(TranslateGroupFromEffect(r.upgrade.get()), r.effect);
    // The number itself is pinned as well, so shifting the enumerators would be noticed here.
    EXPECT_EQ(int(TranslateGroupFromEffect(modifier(ModifierToWhat::EndlessStart).get())), 21);
}

TEST(Upgrades, TimeBasedPerkReportsItsTimes) {
    auto sim = profile_test::bare_sim(eng::DateTime::from_ymdhms(2026, 3, 1, 10, 0, 0));
    const eng::DateTime now = sim->wall().utc_now();

    // With neither a catalogue type nor a held upgrade, the times are zero and the perk belongs to
    // no mode.
    TimeBasedUpgrade none;
    EXPECT_EQ(none.Sprite(), "");
    EXPECT_EQ(none.TotalTimeHours(), 0);
    EXPECT_EQ(none.TimeRemainingFill(), 0.0f);
    EXPECT_FALSE(none.IsEndless());
    EXPECT_FALSE(none.IsTower());

    auto type = std::make_shared<ConsumableType>();
    type->hudIconName = "hud_perk";
    // The parts are those of a clock and not running totals: 1 h 30 min 15 s reports 30 minutes,
    // not 90.
    type->lifetimeTimespan = std::chrono::hours(1) + std::chrono::minutes(30) + std::chrono::seconds(15);
    TimeBasedUpgrade perk;
    perk.actualType = type;
    perk.expireTime = now.add_seconds(45 * 60);
    EXPECT_EQ(perk.Sprite(), "hud_perk");
    EXPECT_EQ(perk.TotalTimeHours(), 1);
    EXPECT_EQ(perk.TotalTimeMinutes(), 30);
    EXPECT_EQ(perk.TotalTimeSeconds(), 15);
    EXPECT_TRUE(perk.IsTower());  // no held upgrade
    EXPECT_FALSE(perk.IsEndless());

    // The perk shares this type object, so the change takes effect at once. With 45 of 90 minutes
    // left, the fill is one half.
    type->lifetimeTimespan = std::chrono::minutes(90);
    EXPECT_FLOAT_EQ(perk.TimeRemainingFill(), 0.5f);
    EXPECT_EQ(perk.RemainingTimeMinutes(), 45);
    // A lifetime of zero would be a division by zero, so the fill is defined as 0.
    type->lifetimeTimespan = std::chrono::milliseconds(0);
    EXPECT_EQ(perk.TimeRemainingFill(), 0.0f);

    // Expired perks report negative parts. Ninety minutes past the end are -1 hour and -30
    // minutes, with no day.
    perk.expireTime = now.add_seconds(-(90 * 60));
    EXPECT_EQ(perk.RemainingTimeHours(), -1);
    EXPECT_EQ(perk.RemainingTimeMinutes(), -30);
    EXPECT_EQ(perk.RemainingTimeDays(), 0);

    auto endless_only = multiplier(MultiplierToWhat::XP, 2);
    endless_only->IsEndlessOnly = true;
    perk.upgrade = endless_only;
    EXPECT_TRUE(perk.IsEndless());
    EXPECT_FALSE(perk.IsTower());
}

TEST(Upgrades, TimeBasedInitFindsTheCatalogueType) {
    ProfileSim ps;
    TimeBasedUpgrade perk;
    perk.upgrade = multiplier(MultiplierToWhat::XP, 1.5f);
    // The lookup goes by the tag of the held upgrade, so both must be set before Init is called.
    perk.upgrade->uniqueID = "XP_15";
    perk.Init();
    ASSERT_TRUE(perk.actualType);
    EXPECT_EQ(perk.actualType->uniqueTag, "XP_15");
    EXPECT_EQ(perk.Sprite(), "icon_xp");
}

TEST(Upgrades, CountdownRunsOnTheScaledStep) {
    auto sim = profile_test::bare_sim();
    CountdownUpgrade c;
    c.secondsRemaining = 1;
    // Without an argument the countdown takes off the length of the latest frame, so each call
    // follows a step: 1 - 0.25 - 0.25 leaves 0.5. An explicit amount replaces the frame length,
    // and reaching exactly 0 counts as complete.
    sim->step(0.25);
    c.ReduceCountdown();
    sim->step(0.25);
    c.ReduceCountdown();
    EXPECT_FLOAT_EQ(c.secondsRemaining, 0.5f);
    EXPECT_FALSE(c.IsComplete());
    c.ReduceCountdown(0.5f);
    EXPECT_TRUE(c.IsComplete());
}

}  // namespace

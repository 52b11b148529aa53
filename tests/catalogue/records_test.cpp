// The catalogue's records: slot names, stats arithmetic, shop and mode tags, per-level weapon reads.
#include <gtest/gtest.h>

#include "catalogue/equipment_parameters.hpp"
#include "catalogue/records.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"

namespace {

using namespace qs::catalogue;
using E = ConsumedEffect;

// Checks the catalogue's plain records by calling them directly, mostly on values built in memory.
// Tables of names and expected results drive the slot-name and gift tests, while the weapon tests
// share one two-level weapon from two_level_weapon and ask it for the same facts at different
// levels. Several tests hold an eng::LogCapture while they call, because a wrong input shows in
// the log as well as in the returned value. The last test instead loads JSON through eng::Content
// and follows the asset references to their clips.
struct SlotCase {
    const char* slot;
    E effect;
    const char* weapon;
};

// Every name the slot table knows, then names it must not take.
const SlotCase kSlots[] = {
    {"Ammo_PISTOL", E::Ammo, "PISTOL"},
    {"Ammo_", E::Ammo, ""},
    {"Health", E::Health, ""},
    {"Modifier_Health", E::Health, ""},
    {"Modifier_Stamina", E::Stamina, ""},
    {"Multiplier_XP", E::Multipler_XP, ""},
    {"Multiplier_Cash", E::Multipler_Cash, ""},
    {"Multiplier_Attack", E::Multipler_Attack, ""},
    {"Multiplier_Defense", E::Multipler_Defense, ""},
    {"Multiplier_Tattoo", E::Multipler_Tattoo, ""},
    {"Modifier_Time", E::Modifer_Time, ""},
    {"Modifier_Multiplier", E::Modifier_Multiplier, ""},
    {"Modifier_Target_Count", E::Modifier_Target_Count, ""},
    {"Multiplier_Combo_Score", E::Multiplier_Combo_Score, ""},
    {"Multiplier_Health", E::Multiplier_Health, ""},
    {"Multiplier_Durability", E::Multiplier_Durability, ""},
    {"Multiplier_Star_Requirement", E::Multiplier_Star_Requirement, ""},
    {"Multiplier_Punch_Power", E::Multiplier_Punch_Power, ""},
    {"Multiplier_Kick_Power", E::Multiplier_Kick_Power, ""},
    {"Modifier_Cooldown_SMG", E::Modifer_Cooldown, "SMG"},
    {"Bonus_Cash01", E::Bonus_Cash01, ""},
    {"Bonus_XP01", E::Bonus_XP01, ""},
    {"Bonus_Gold01", E::Bonus_Gold01, ""},
    {"Modifier_Endless_Start", E::Modifier_Endless_Start, ""},
    {"Multiplier_Cash_Bag_Rate", E::Multiplier_Cash_Bag_Rate, ""},
    {"Modifier_Revive_Price", E::Modifier_Revive_Price, ""},
    {"Multiplier_Cash_Bag_Contents", E::Multiplier_Cash_Bag_Contents, ""},
    {"Modifier_Change_Weapon", E::Modifier_Change_Weapon, ""},
    {"Modifier_Shield", E::Modifier_Shield, ""},
    {"Modifier_Cash", E::Modifier_Cash, ""},
    {"Modifier_Ammo_Pool", E::Modifier_Ammo_Pool, ""},
    {"Multiplier_Vending_Prices", E::Multiplier_Vending_Prices, ""},
    {"Multiplier_Thug_Power", E::Multiplier_Thug_Power, ""},
    {"Modifier_Reload_Weapon", E::Modifier_Reload_Weapon, ""},
    {"Multiplier_Defense_Triggered", E::Multiplier_Defense_Triggered, ""},
};

// These are near misses: a missing prefix, wrong letter case, the misspelt enum names used as
// slots, and an empty text. Modifier_Cooldown fails because it lacks the underscore and weapon
// that follow in Modifier_Cooldown_SMG, whereas Ammo_ is accepted above with an empty weapon.
const char* const kUnknownSlots[] = {"Stamina", "ammo_PISTOL",      "Multipler_XP", "Modifer_Time", "health",
                                     "",        "Modifier_Cooldown"};

// Checks effect, weapon text and silence together, so a name that reached the right effect by way
// of the logged fallback would still fail.
TEST(SlotNames, EveryKnownNameGivesItsEffectAndWeapon) {
    for (const SlotCase& c : kSlots) {
        SCOPED_TRACE(c.slot);
        eng::LogCapture log;
        // The out parameter starts with a junk value, so a slot without a weapon must clear it;
        // "stale" left in place fails the comparison with the empty text.
        std::string weapon = "stale";
        EXPECT_EQ(ConsumableGroup::GetEffectFromSlot(c.slot, weapon), c.effect);
        EXPECT_EQ(weapon, c.weapon);
        EXPECT_TRUE(log.records().empty());
    }
}

// Bonus_Cash01 is also the proper answer for a real slot, so the returned effect alone cannot tell
// a caller that the name was unknown. The error line is what separates the two cases.
TEST(SlotNames, UnknownNamesLogTheExactLineAndGiveBonusCash) {
    for (const char* slot : kUnknownSlots) {
        SCOPED_TRACE(slot);
        eng::LogCapture log;
        std::string weapon = "stale";
        EXPECT_EQ(ConsumableGroup::GetEffectFromSlot(slot, weapon), E::Bonus_Cash01);
        EXPECT_EQ(weapon, "");
        ASSERT_EQ(log.records().size(), 1u);
        EXPECT_EQ(log.records()[0].level, eng::LogLevel::Error);
        // The match is on the whole text, including the two spaces before the opening quote.
        EXPECT_EQ(log.records()[0].text,
                  std::string("No idea what a consumable item with slot  \"") + slot + "\" means");
    }
}

// The texts follow the enum's spelling, not the slot names: the slot Multiplier_XP has the effect
// name Multipler_XP. Correcting a spelling in one place would break whoever compares these texts.
TEST(SlotNames, EffectNamesKeepTheirSpelling) {
    EXPECT_EQ(ConsumedEffectName(E::Multipler_XP), "Multipler_XP");
    EXPECT_EQ(ConsumedEffectName(E::Modifer_Cooldown), "Modifer_Cooldown");
    EXPECT_EQ(ConsumedEffectName(E::Multiplier_Defense_Triggered), "Multiplier_Defense_Triggered");
    // A number without an effect behind it gives an empty text.
    EXPECT_EQ(ConsumedEffectName(static_cast<E>(33)), "");
}

// "Best" depends on the field. Against (8, 2, 20, 12), the record (10, 1, 30, 6) keeps 10, takes 2
// and 12 as the larger values, but takes 20 over 30, because the third field is the cooldown and a
// shorter one is better.
TEST(WeaponStatsRecord, MaxAgainstTakesTheBestOfEachAndAddStatsSums) {
    WeaponStats a(10, 1, 30, 6);
    a.MaxAgainst(WeaponStats(8, 2, 20, 12));
    EXPECT_EQ(a, WeaponStats(10, 2, 20, 12));
    // The sum treats all four fields alike and accepts negatives: 10+1, 2-1, 20+5 and 12+0 give
    // (11, 1, 25, 12). Here a positive cooldown makes the weapon slower.
    a.AddStats(WeaponStats(1, -1, 5, 0));
    EXPECT_EQ(a, WeaponStats(11, 1, 25, 12));
}

// Builds a consumable from just the fields these tests read. The vectors and the slot are taken by
// value and moved into the record.
ConsumableType consumable(std::vector<std::string> shop, std::vector<std::string> mode, std::string slot = "Health") {
    ConsumableType c;
    c.shopTags = std::move(shop);
    c.modeTags = std::move(mode);
    c.slot = std::move(slot);
    return c;
}

// Tags are compared whole and with their letter case, and the tag text need not equal the enum
// name: Shop::Tattoo is looked up as "Tattoos".
TEST(ConsumableTags, ShopsAndModesNeedTheirExactTags) {
    using Shop = ConsumableType::Shop;
    using Mode = ConsumableType::Mode;
    EXPECT_FALSE(consumable({"Tattoo"}, {}).IsAvailableForShop(Shop::Tattoo));
    EXPECT_TRUE(consumable({"Tattoos"}, {}).IsAvailableForShop(Shop::Tattoo));
    EXPECT_TRUE(consumable({"OneShot"}, {}).IsAvailableForShop(Shop::OneShot));
    EXPECT_FALSE(consumable({"oneshot"}, {}).IsAvailableForShop(Shop::OneShot));
    EXPECT_TRUE(consumable({"Endless"}, {}).IsAvailableForShop(Shop::Endless));
    // Refundable shares the shop tag list but is not a shop, so asking for it as one fails even
    // when the tag is there. IsRefundable is the call that reads it.
    EXPECT_FALSE(consumable({"Refundable"}, {}).IsAvailableForShop(Shop::Refundable));
    // Shop::None matches nothing, whatever tags the item has.
    EXPECT_FALSE(consumable({"Tattoos", "OneShot"}, {}).IsAvailableForShop(Shop::None));

    // Both asks for the two mode tags together, in either order; one of them is not enough.
    EXPECT_FALSE(consumable({}, {"Tower"}).IsAvailableForMode(Mode::Both));
    EXPECT_TRUE(consumable({}, {"Tower"}).IsAvailableForMode(Mode::Tower));
    EXPECT_TRUE(consumable({}, {"Endless", "Tower"}).IsAvailableForMode(Mode::Both));
    EXPECT_FALSE(consumable({}, {}).IsAvailableForMode(Mode::Endless));

    EXPECT_FALSE(consumable({}, {"Tower", "Endless"}).IsRefundable());
    EXPECT_TRUE(consumable({"Refundable"}, {}).IsRefundable());
}

// A group can hold items and still count as empty. The first group gains two items that do not
// count, and the second shows that one untagged Health item is enough.
TEST(ConsumableGroups, EmptyMeansNoOrdinaryShopItem) {
    ConsumableGroup group(E::Health, "icon", "key");
    EXPECT_TRUE(group.IsEmpty());
    // The bonus slot keeps this item from counting, although it has no shop tag.
    group.consumables.push_back(std::make_shared<ConsumableType>(consumable({}, {}, "Bonus_XP01")));
    EXPECT_TRUE(group.IsEmpty());
    // Here the slot is the ordinary Health, so it is the OneShot shop tag that keeps the item out.
    group.consumables.push_back(std::make_shared<ConsumableType>(consumable({"OneShot"}, {})));
    EXPECT_TRUE(group.IsEmpty());

    ConsumableGroup health(E::Health, "icon", "key");
    health.consumables.push_back(std::make_shared<ConsumableType>(consumable({}, {}, "Health")));
    EXPECT_FALSE(health.IsEmpty());
    EXPECT_FALSE(health.IsTriggered());
    // Being triggered follows from the group's effect, since this group has no items at all.
    EXPECT_TRUE(ConsumableGroup(E::Multiplier_Defense_Triggered, "", "").IsTriggered());
}

// A weapon with one upgrade; each level has an attachment and a pattern of its own.
WeaponType two_level_weapon() {
    WeaponType w;
    w.uniqueTag = "SMG";
    w.localisationKey = "WPN_SMG";
    w.swrveID = "wpn_smg";
    w.stats = WeaponStats(8, 2, 20, 12);
    w.effectTableName = "fx_smg";
    w.idleAnimName = "idle_smg";
    w.weaponPrefab = "FE_Smg";
    w.ingameWeaponPrefab = "IG_Smg";
    auto a0 = std::make_shared<WeaponAttachment>("GRIP", "ATT_GRIP", 1, 2, 3, "icon", "model", 0, false, false,
                                                 "fx_grip", WeaponStats(0, 1, 0, 0), "att_grip", "rg", false);
    w.attachments.push_back(a0);
    w.patterns.push_back(
        std::make_shared<WeaponPattern>("DESERT", "PAT", "b", "s", "ig", "fe", 0, 0, 0, 0, false, false, "pat_desert"));
    auto u = std::make_shared<WeaponUpgrade>();
    // The authored level counts from 1, while the getters count from 0. This upgrade is
    // upgrades[0], carries level 2 and is read as level 1.
    u->level = 2;
    u->localisationKey = "WPN_SMG_2";
    u->swrveID = "wpn_smg_2";
    u->stats = WeaponStats(12, 2, 18, 16);
    u->effectTableName = "fx_smg_2";
    u->idleAnimName = "idle_smg_2";
    u->upgradePrefab = "FE_Smg_2";
    u->ingameUpgradePrefab = "IG_Smg_2";
    u->attachments.push_back(std::make_shared<WeaponAttachment>("SCOPE", "ATT_SCOPE", 0, 0, 0, "", "", 0, false, false,
                                                                "fx_scope", WeaponStats(3, 0, 0, 0), "att_scope", "",
                                                                false));
    u->patterns.push_back(
        std::make_shared<WeaponPattern>("TIGER", "PAT", "", "", "", "", 0, 0, 0, 0, false, false, ""));
    w.upgrades.push_back(u);
    return w;
}

// Level 0 reads the weapon's own fields and level k reads upgrades[k-1], so level 1 here is the
// sole upgrade. The two sets of values differ, which exposes a getter that reads the wrong level.
TEST(WeaponLevels, LevelZeroIsTheWeaponAndLevelKTheUpgradeBeforeIt) {
    eng::LogCapture log;
    WeaponType w = two_level_weapon();
    EXPECT_EQ(w.GetStats(0), WeaponStats(8, 2, 20, 12));
    EXPECT_EQ(w.GetStats(1), WeaponStats(12, 2, 18, 16));
    // The cooldown is the third stat of the level, 18, handed out as seconds.
    EXPECT_EQ(w.GetCooldown(1), std::chrono::seconds(18));
    EXPECT_EQ(w.GetEffectsTableName(0), "fx_smg");
    EXPECT_EQ(w.GetEffectsTableName(1), "fx_smg_2");
    EXPECT_EQ(w.GetIdleAnimName(1), "idle_smg_2");
    // The first argument has no influence on the answer; the level alone selects the name.
    EXPECT_EQ(w.GetFrontendName("ignored", 0), "FE_Smg");
    EXPECT_EQ(w.GetFrontendName("ignored", 1), "FE_Smg_2");
    EXPECT_EQ(w.GetInGameName("", 0), "IG_Smg");
    EXPECT_EQ(w.GetInGameName("", 1), "IG_Smg_2");
    EXPECT_EQ(w.GetLocalisationKey("", 1), "WPN_SMG_2");
    EXPECT_EQ(w.GetSwrveID("", 0), "wpn_smg");
    EXPECT_EQ(w.GetAttachment("GRIP", 0), w.attachments[0]);
    // Attachments are not inherited: GRIP sits in the weapon's own list, so level 1 does not find
    // it.
    EXPECT_EQ(w.GetAttachment("GRIP", 1), nullptr);
    EXPECT_EQ(w.GetAttachment("SCOPE", 1)->swrveID, "att_scope");
    EXPECT_EQ(w.GetPattern("TIGER", 1)->uniqueTag, "TIGER");
    EXPECT_EQ(w.GetPattern("tiger", 1), nullptr);
    EXPECT_EQ(w.GetAttachmentStats("SCOPE", 1), WeaponStats(3, 0, 0, 0));
    EXPECT_EQ(w.GetAttachmentEffectsTableName("GRIP", 0), "fx_grip");
    EXPECT_EQ(w.GetAttachmentEffectsTableName("GRIP", 1), "");
    // An unknown tag on a valid level, such as GRIP at level 1, is an ordinary miss and logs
    // nothing. Warnings are kept for levels that do not exist.
    EXPECT_TRUE(log.records().empty());
}

TEST(WeaponLevels, OutsideTheLevelsGivesMissValuesAndOneWarningEach) {
    eng::LogCapture log;
    const WeaponType w = two_level_weapon();
    // With one upgrade the valid levels are 0 and 1, so these are the nearest values outside on
    // both sides.
    for (int level : {-1, 2}) {
        SCOPED_TRACE(level);
        // Emptied for each level, so the count below covers one round of calls.
        log.clear();
        EXPECT_EQ(w.GetStats(level), WeaponStats());
        EXPECT_EQ(w.GetCooldown(level), std::chrono::seconds(0));
        EXPECT_EQ(w.GetEffectsTableName(level), "");
        EXPECT_EQ(w.GetIdleAnimName(level), "");
        EXPECT_EQ(w.GetFrontendName("", level), "");
        EXPECT_EQ(w.GetInGameName("", level), "");
        EXPECT_EQ(w.GetLocalisationKey("", level), "");
        EXPECT_EQ(w.GetSwrveID("", level), "");
        EXPECT_EQ(w.GetAttachment("GRIP", level), nullptr);
        EXPECT_EQ(w.GetPattern("DESERT", level), nullptr);
        EXPECT_EQ(w.GetAttachmentStats("GRIP", level), WeaponStats());
        EXPECT_EQ(w.GetAttachmentEffectsTableName("GRIP", level), "");
        // Twelve getters were called, so twelve warnings mean one apiece. A getter that asks
        // another getter for help must not cause a second warning.
        ASSERT_EQ(log.records().size(), 12u);
        for (const eng::LogRecord& r : log.records()) {
            EXPECT_EQ(r.level, eng::LogLevel::Warning);
            EXPECT_NE(r.text.find("\"SMG\""), std::string::npos) << r.text;
            EXPECT_NE(r.text.find("level " + std::to_string(level)), std::string::npos) << r.text;
        }
    }
}

// Callers may change what they get back without touching the weapon, its attachments or the value
// returned for a miss.
TEST(WeaponLevels, ReturnedStatsAreCopies) {
    WeaponType w = two_level_weapon();
    WeaponStats missing = w.GetAttachmentStats("NONE", 0);
    missing.firePower = 99;
    WeaponStats own = w.GetStats(0);
    own.firePower = 99;
    WeaponStats grip = w.GetAttachmentStats("GRIP", 0);
    grip.tagCount = 99;
    EXPECT_EQ(missing.firePower + own.firePower + grip.tagCount, 297);
    // The earlier miss was set to 99, so a default object shared between calls would show here.
    EXPECT_EQ(w.GetAttachmentStats("NONE", 0), WeaponStats());
    EXPECT_EQ(w.stats.firePower, 8);
    EXPECT_EQ(w.attachments[0]->stats.tagCount, 1);
}

// Assigning the bundle field directly is not enough: GetWeaponBundle keeps returning null until
// SetWeaponBundle has been called.
TEST(WeaponBundles, ValidOnlyOnceSet) {
    WeaponType w;
    EXPECT_EQ(w.GetWeaponBundle(), nullptr);
    w.bundle = std::make_shared<WeaponBundle>();
    EXPECT_EQ(w.GetWeaponBundle(), nullptr);
    auto b = std::make_shared<WeaponBundle>();
    w.SetWeaponBundle(b);
    EXPECT_EQ(w.GetWeaponBundle(), b);
}

// A perk keeps the id and drops the amount, while gold and cash do the reverse. An unknown text,
// including "perk" in lower case, falls back to Cash with amount 0, so a misspelt category gives
// nothing away.
TEST(Gifts, CategoryTextsSetWhatEachCategoryCarries) {
    struct Case {
        const char* text;
        GiftCategory category;
        const char* specific;
        int amount;
    } cases[] = {
        {"Perk", GiftCategory::Perk, "perk_x", 0}, {"Gold", GiftCategory::Gold, "", 7},
        {"Cash", GiftCategory::Cash, "", 7},       {"Other", GiftCategory::Cash, "", 0},
        {"perk", GiftCategory::Cash, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GiftItem g;
        // The id and the amount are both passed for each case, so an empty id or a zero in the
        // result comes from the category.
        g.SetCategory(c.text, "perk_x", 7);
        EXPECT_EQ(g.category, c.category);
        EXPECT_EQ(g.specificID, c.specific);
        EXPECT_EQ(g.amount, c.amount);
    }
}

TEST(EquipmentClips, AnAuthoredAssetNamesItsTwoClips) {
    // The types named in the JSON below must be registered before the content is read.
    catalogue_test::register_types();
    auto files = catalogue_test::files_with_tables({});
    // An asset's key is its path below assets/ without the .json ending, and $asset references use
    // the same form.
    files["assets/Weapon/hero/pistol_idle.json"] =
        R"({"type": "catalogue.EquipmentParameters", "fields": {"equipmentIdleLaunchAnim": {"$asset": "clips/draw"},
            "equipmentIdleAnim": {"$asset": "clips/hold"}}})";
    files["assets/clips/draw.json"] = R"({"type": "eng.AnimationClip", "fields": {"length": 0.5}})";
    files["assets/clips/hold.json"] = R"({"type": "eng.AnimationClip", "fields": {"length": 2, "wrap": "Loop"}})";
    std::vector<eng::ContentError> errors;
    auto content = eng::Content::from_files(files, errors);
    ASSERT_NE(content, nullptr) << (errors.empty() ? "" : errors[0].text());
    const auto* p = content->asset<qs::EquipmentParameters>("Weapon/hero/pistol_idle");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->equipmentIdleLaunchAnim.get(), content->asset<eng::AnimationClip>("clips/draw"));
    EXPECT_EQ(p->equipmentIdleAnim.get(), content->asset<eng::AnimationClip>("clips/hold"));
    // Two null pointers would also compare equal, so the comparison above needs this check beside
    // it.
    EXPECT_NE(p->equipmentIdleAnim.get(), nullptr);
}

}  // namespace

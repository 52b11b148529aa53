// Catalogue lookups: what each finds, and what each answers when nothing matches.
#include <gtest/gtest.h>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/texts.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"

namespace {

using namespace qs::catalogue;
using Mgr = qs::CustomisationMgr;
using Skill = DojoSkillData::SkillType;

// Fills a catalogue by hand through its Add methods, with no content files or scene. GoogleTest
// makes a new fixture for each test, so a test may clear or refill mgr without affecting the
// others.
class Lookups : public ::testing::Test {
protected:
    Lookups() {
        catalogue_test::register_types();
        // The order of adding matters: the default weapon is the first one, and the refill test
        // later reverses this order on purpose.
        mgr.AddWeapon({.tag = "Pistol", .analyticsId = "p"});
        mgr.AddWeapon({.tag = "SMG", .analyticsId = "s"});
        mgr.AddWeaponUpgrade({.weaponTag = "SMG", .level = 2});
        // Levels in the rows count from 1, while FindAttachment takes an index from 0. GRIP at
        // level 1 is therefore found at index 0, and SCOPE at level 2 at index 1.
        mgr.AddWeaponAttachment({.attachmentTag = "GRIP", .weaponTag = "SMG", .level = 1});
        mgr.AddWeaponAttachment({.attachmentTag = "SCOPE", .weaponTag = "SMG", .level = 2});
        mgr.AddWeaponBundle({.weaponTag = "SMG", .goldPrice = 3});
        mgr.AddAmmoItem({.weaponName = "SMG", .level = 1, .analyticsId = "ammo_smg"});
        mgr.AddAmmoItem({.weaponName = "Pistol", .level = 0, .analyticsId = "ammo_pistol"});
        // The same tag in two gear lists makes the search order visible. The analytics ids tell
        // which of the two records was returned.
        mgr.AddGearItem({.itemTag = "SHARED", .defence = 3, .gearType = qs::GearType::Clothing, .analyticsId = "vest"});
        mgr.AddGearItem({.itemTag = "SHARED", .gearType = qs::GearType::Accessories, .analyticsId = "acc"});
        mgr.AddGearItem({.itemTag = "TAT", .gearType = qs::GearType::Tattoos});
        mgr.AddConsumable(
            {.effect = ConsumedEffect::Health, .slot = "Health", .lifetimeFloors = -1, .analyticsId = "hp"});
        // The two cooldown records share effect and lifetime but differ in their modifier value
        // and in the case of the weapon name. The reverse lookup tests depend on these
        // differences.
        mgr.AddConsumable({.effect = ConsumedEffect::Modifer_Cooldown,
                           .slot = "Modifier_Cooldown_SMG",
                           .weaponName = "smg",
                           .modifierValue = 2,
                           .lifetimeFloors = 3,
                           .analyticsId = "SU_WPN_COOLDOWN"});
        mgr.AddConsumable({.effect = ConsumedEffect::Modifer_Cooldown,
                           .weaponName = "SMG",
                           .lifetimeFloors = 3,
                           .analyticsId = "WeaponCooldown"});
        // Carries both shop tags, so it shows that OneShot does not keep a record out of the
        // tattoo list. The next record has OneShot alone and shows that the tag does keep it out
        // of the permanent one.
        mgr.AddConsumable({.effect = ConsumedEffect::Ammo,
                           .slot = "Ammo_SMG",
                           .shopTags = {"Tattoos", "OneShot"},
                           .analyticsId = "ammo_perk"});
        mgr.AddConsumable(
            {.effect = ConsumedEffect::Multipler_Attack, .shopTags = {"OneShot"}, .analyticsId = "oneshot"});
        mgr.AddDojoItem({.isAttack = true,
                         .skillLevel = 1,
                         .skillPart = 1,
                         .multiplier = 1.5f,
                         .analyticsId = "a11",
                         .displayValue = 7});
        mgr.AddDojoItem({.isAttack = true, .skillLevel = 3, .skillPart = 0, .multiplier = 2.5f, .analyticsId = "a30"});
        // The one defence skill has a negative multiplier, which the maximum search is expected to
        // ignore.
        mgr.AddDojoItem(
            {.isAttack = false, .skillLevel = 1, .skillPart = 1, .multiplier = -0.5f, .analyticsId = "d11"});
        mgr.AddGiftItem({.analyticsId = "g0"});
        mgr.AddStarUnlockData({.district = 1, .tower = 2, .starsRequired = 9});
    }

    // Declared before mgr, so it is constructed first and destroyed last. The tests read its log
    // to check that lookups stay silent on a miss.
    eng::Sim sim;
    Mgr mgr;
};

TEST_F(Lookups, WeaponsBundlesAttachmentsAndAmmo) {
    std::shared_ptr<WeaponType> w;
    EXPECT_TRUE(mgr.FindWeaponType("pISTOL", w));
    EXPECT_EQ(w->uniqueTag, "Pistol");
    // Letter case is ignored, but nothing is trimmed, so a trailing space is a miss. The miss also
    // sets the result to null instead of leaving the pistol from the call before.
    EXPECT_FALSE(mgr.FindWeaponType("Pistol ", w));
    EXPECT_EQ(w, nullptr);

    // Starts out non-null so that the null afterwards can only come from the lookup. Callers need
    // to test the pointer as well as the returned bool.
    std::shared_ptr<WeaponBundle> b = std::make_shared<WeaponBundle>();
    EXPECT_TRUE(mgr.FindWeaponBundle("Pistol", b));
    EXPECT_EQ(b, nullptr);  // a weapon without a bundle still counts as found
    EXPECT_TRUE(mgr.FindWeaponBundle("SMG", b));
    EXPECT_EQ(b->goldPrice, 3);
    // Bundle lookup compares the weapon tag exactly, unlike the weapon and attachment lookups,
    // which accept smg for SMG.
    EXPECT_FALSE(mgr.FindWeaponBundle("smg", b));
    EXPECT_EQ(b, nullptr);

    std::shared_ptr<WeaponAttachment> a;
    EXPECT_TRUE(mgr.FindAttachment("smg", 0, "GRIP", a));
    EXPECT_TRUE(mgr.FindAttachment("SMG", 1, "SCOPE", a));
    // An attachment belongs to the level it was added for and is not passed on to later ones.
    // Indexes past the last level or below 0 are plain misses.
    EXPECT_FALSE(mgr.FindAttachment("SMG", 1, "GRIP", a));
    EXPECT_EQ(a, nullptr);
    EXPECT_FALSE(mgr.FindAttachment("SMG", 2, "SCOPE", a));
    EXPECT_FALSE(mgr.FindAttachment("SMG", -1, "GRIP", a));
    EXPECT_FALSE(mgr.FindAttachment("NONE", 0, "GRIP", a));
    EXPECT_TRUE(sim.log().empty());

    std::shared_ptr<AmmoItem> ammo;
    EXPECT_TRUE(mgr.FindAmmoType("smg", 1, ammo));
    EXPECT_EQ(ammo->swrveID, "ammo_smg");
    // The ammo level is compared as stored, with no shift from 1 to 0 as for attachments: the
    // row's level 1 is found with 1 and not with 0.
    EXPECT_FALSE(mgr.FindAmmoType("SMG", 0, ammo));
    EXPECT_FALSE(mgr.FindAmmoType("Pistol", 0, ammo));  // stored in mixed case, never found
    EXPECT_EQ(ammo, nullptr);
    EXPECT_EQ(mgr.GetDefaultWeaponTypeName(), "Pistol");
    // Pistol, SMG and the one SMG upgrade make three.
    EXPECT_EQ(mgr.GetAllWeaponsAndUpgrades().size(), 3u);
}

// Lookups must follow the list as it is now. Anything remembered from before a Clear would show up
// as a hit on a removed weapon or as a record from the old list.
TEST_F(Lookups, WeaponTagsFindTheFirstOfTheirCurrentListAfterARefill) {
    mgr.Clear();
    std::shared_ptr<WeaponType> w;
    EXPECT_FALSE(mgr.FindWeaponType("SMG", w));
    mgr.AddWeapon({.tag = "Long_Weapon_Name", .analyticsId = "first"});
    // Same tag apart from case: both stay in the list, and the one added first wins whatever case
    // is asked for.
    mgr.AddWeapon({.tag = "LONG_WEAPON_NAME", .analyticsId = "second"});
    // The characters @ and ` differ only in the bit that separates upper from lower case letters.
    // Folding by that bit alone would merge these two tags.
    mgr.AddWeapon({.tag = "A@", .analyticsId = "at"});
    mgr.AddWeapon({.tag = "A`", .analyticsId = "grave"});
    mgr.AddWeapon({.tag = "smg", .analyticsId = "smg"});
    struct Case {
        std::string_view tag;
        const char* found;  // null: a miss
    } cases[] = {
        {"long_weapon_name", "first"},
        {"LONG_WEAPON_NAMe", "first"},
        {"Long_Weapon_Nam", nullptr},
        {"a@", "at"},
        {"a`", "grave"},
        {"SMG", "smg"},
        {"Pistol", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(mgr.FindWeaponType(c.tag, w), c.found != nullptr);
        // On a miss w is null and reads as empty here, so the pointer is checked together with the
        // returned bool.
        EXPECT_EQ(w ? w->swrveID : "", c.found ? c.found : "");
    }

    mgr.Clear();
    // The order is now the reverse of the fixture's. Comparing with the list entries shows that
    // the result is the current record at its new place, not one remembered from an earlier fill.
    mgr.AddWeapon({.tag = "SMG", .analyticsId = "new smg"});
    mgr.AddWeapon({.tag = "Pistol", .analyticsId = "new pistol"});
    EXPECT_FALSE(mgr.FindWeaponType("a@", w));
    ASSERT_TRUE(mgr.FindWeaponType("pistol", w));
    EXPECT_EQ(w, mgr.allWeaponTypes[1]);
    ASSERT_TRUE(mgr.FindWeaponType("smg", w));
    EXPECT_EQ(w, mgr.allWeaponTypes[0]);
    EXPECT_TRUE(sim.log().empty());
}

TEST_F(Lookups, GearPrefersAccessoriesAndMissesGiveClothing) {
    std::shared_ptr<GearItem> item;
    // Starts with a value the first lookup must overwrite. After a miss the type is Clothing, a
    // valid type, so the caller must go by the returned bool or the null item.
    qs::GearType type = qs::GearType::Tattoos;
    EXPECT_TRUE(mgr.FindGearItemAndType("SHARED", type, item));
    EXPECT_EQ(type, qs::GearType::Accessories);
    EXPECT_EQ(item->swrveID, "acc");
    EXPECT_TRUE(mgr.FindGearItemAndType("TAT", type, item));
    EXPECT_EQ(type, qs::GearType::Tattoos);
    EXPECT_FALSE(mgr.FindGearItemAndType("NONE", type, item));
    EXPECT_EQ(type, qs::GearType::Clothing);
    EXPECT_EQ(item, nullptr);

    EXPECT_TRUE(mgr.FindGearItem(qs::GearType::Clothing, "SHARED", item));
    EXPECT_EQ(item->swrveID, "vest");
    // The value 5 names no gear list. It is handled as a miss, with false, a null list or an empty
    // name, rather than as an index.
    EXPECT_FALSE(mgr.FindGearItem(static_cast<qs::GearType>(5), "SHARED", item));
    EXPECT_EQ(mgr.GetAllGearOfType(static_cast<qs::GearType>(5)), nullptr);
    EXPECT_EQ(mgr.GetDefaultGearItemName(qs::GearType::Tattoos), "TAT");
    EXPECT_EQ(mgr.GetDefaultGearItemName(static_cast<qs::GearType>(5)), "");
    // No scene runs the catalogue's start here, so the maximum has to be worked out by an explicit
    // call before it is read.
    mgr.CalculateMaxGearDefence();
    EXPECT_EQ(mgr.GetMaxGearDefence(), 3.0f);
}

TEST_F(Lookups, Consumables) {
    std::shared_ptr<ConsumableType> c;
    std::shared_ptr<ConsumableGroup> g;
    // Both names exist as separate records of the same effect, so a lookup that failed to rename
    // would return the wrong one and be noticed.
    EXPECT_TRUE(mgr.FindConsumableTypeAndGroup("WeaponCooldown", c, g));
    EXPECT_EQ(c->uniqueTag, "SU_WPN_COOLDOWN");
    EXPECT_EQ(g->effect, ConsumedEffect::Modifer_Cooldown);
    EXPECT_TRUE(mgr.FindConsumableType("WeaponCooldown", c));  // only the group lookup renames
    EXPECT_EQ(c->uniqueTag, "WeaponCooldown");
    EXPECT_FALSE(mgr.FindConsumableTypeAndGroup("none", c, g));
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(g, nullptr);

    EXPECT_TRUE(mgr.FindConsumableTypeBySlot("Ammo_SMG", c));
    EXPECT_EQ(c->uniqueTag, "ammo_perk");

    // Both outputs start with values that neither result uses, which shows that a hit and a miss
    // each write them.
    ConsumedEffect effect = ConsumedEffect::Ammo;
    int index = 7;
    EXPECT_TRUE(mgr.FindConsumableTypePos(effect, index, "WeaponCooldown"));
    EXPECT_EQ(effect, ConsumedEffect::Modifer_Cooldown);
    // The index is the position within the effect's group: SU_WPN_COOLDOWN was added first and has
    // 0, WeaponCooldown has 1. No renaming happens in this lookup either.
    EXPECT_EQ(index, 1);
    // After a miss the effect still holds a real enumerator, so -1 or the returned bool has to
    // tell the caller that nothing was found.
    EXPECT_FALSE(mgr.FindConsumableTypePos(effect, index, "none"));
    EXPECT_EQ(effect, ConsumedEffect::Multipler_XP);
    EXPECT_EQ(index, -1);

    EXPECT_TRUE(mgr.GetDefaultConsumables(effect));
    EXPECT_EQ(effect, ConsumedEffect::Health);
    // With no consumables the answer is false, yet the effect is still overwritten, from Health to
    // Stamina.
    Mgr empty;
    EXPECT_FALSE(empty.GetDefaultConsumables(effect));
    EXPECT_EQ(effect, ConsumedEffect::Stamina);
    // Counts records, not groups: one Health, two cooldown, one Ammo and one attack make five.
    EXPECT_EQ(Mgr::GetConsumableCount(*mgr.allConsumableGroups), 5);
}

// The four flags choose which criteria must match, and the first record that passes wins. With no
// flag set every record passes, so the first one, hp, is the answer.
TEST_F(Lookups, ReverseLookupMatchesEveryFlaggedCriterion) {
    // Cooldown for SMG over 3 floors fits both cooldown records, so SU_WPN_COOLDOWN wins as the
    // earlier. Once the modifier counts, its 2 does not equal 0 and WeaponCooldown is next; a
    // modifier of 9 fits neither.
    struct Case {
        ConsumedEffect effect;
        const char* weapon;
        int floors;
        int modifier;
        bool e, w, f, m;
        const char* tag;
    } cases[] = {
        {ConsumedEffect::Health, "", 0, 0, false, false, false, false, "hp"},
        {ConsumedEffect::Health, "", 0, 0, false, false, true, false, "hp"},  // 0 matches -1
        {ConsumedEffect::Modifer_Cooldown, "SMG", 3, 0, true, true, true, false, "SU_WPN_COOLDOWN"},
        {ConsumedEffect::Modifer_Cooldown, "SMG", 3, 0, true, true, true, true, "WeaponCooldown"},
        {ConsumedEffect::Modifer_Cooldown, "SMG", 3, 9, true, false, false, true, ""},
        {ConsumedEffect::Bonus_XP01, "", 0, 0, true, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        TestConsumable test;
        test.effect = c.effect;
        test.weaponName = c.weapon;
        test.inner.lifetimeFloors = c.floors;
        test.inner.modifierValue = c.modifier;
        // A leftover value here proves that a miss empties the tag instead of leaving it as it
        // was.
        std::string tag = "stale";
        EXPECT_EQ(mgr.ReverseLookUpUniqueTag(tag, test, c.e, c.w, c.f, c.m), std::string(c.tag) != "");
        EXPECT_EQ(tag, c.tag);
    }
}

TEST_F(Lookups, PermanentAndTattooListsAreNewGroupsOfSharedRecords) {
    auto permanent = mgr.FindAllPermanentConsumables();
    ASSERT_EQ(permanent.size(), 2u);  // Health and cooldown; Ammo never, one-shot ones left out
    EXPECT_EQ(permanent[0]->effect, ConsumedEffect::Health);
    // The group is a new object but its records are the catalogue's own. Adding to or removing
    // from the returned group leaves the catalogue alone, while changing a record in it changes
    // the shop item everywhere.
    EXPECT_NE(permanent[0], (*mgr.allConsumableGroups)[0]);
    EXPECT_EQ(permanent[0]->consumables[0], (*mgr.allConsumableGroups)[0]->consumables[0]);
    EXPECT_EQ(permanent[1]->consumables.size(), 2u);

    auto tattoo = mgr.FindAllTattooConsumables();
    ASSERT_EQ(tattoo.size(), 1u);
    EXPECT_EQ(tattoo[0]->effect, ConsumedEffect::Ammo);
    EXPECT_EQ(tattoo[0]->consumables[0]->uniqueTag, "ammo_perk");
}

TEST_F(Lookups, DojoGiftsAndStars) {
    EXPECT_EQ(mgr.FindDojoItemMultiplier("a30"), 2.5f);
    EXPECT_EQ(mgr.FindDojoItemDisplayValue("a11"), 7.0f);
    // An unknown id answers 0, so the number alone does not tell a missing skill from one whose
    // value is 0.
    EXPECT_EQ(mgr.FindDojoItemMultiplier("none"), 0);
    EXPECT_EQ(mgr.FindDojoItemDisplayValue("none"), 0);
    std::shared_ptr<DojoSkillData> item;
    EXPECT_TRUE(mgr.FindDojoItem(item, 3, Skill::Attack));
    // Level and skill type must both match: level 3 exists for attack only.
    EXPECT_FALSE(mgr.FindDojoItem(item, 3, Skill::Defense));
    EXPECT_EQ(item, nullptr);
    // This is the highest level present, not a count of levels: attack has records for 1 and 3 and
    // none for 2.
    EXPECT_EQ(mgr.FindMaxLevelForDojoSkill(Skill::Attack), 3);
    EXPECT_EQ(mgr.GetMaxDojoMultiplier(Skill::Attack), 2.5f);
    // The search starts from 0, so the stored -0.5 never replaces it.
    EXPECT_EQ(mgr.GetMaxDojoMultiplier(Skill::Defense), 0);  // only a negative multiplier
    Mgr empty;
    EXPECT_EQ(empty.FindMaxLevelForDojoSkill(Skill::Defense), 0);

    EXPECT_EQ(mgr.GetGiftByIndex(0)->swrveID, "g0");
    EXPECT_EQ(mgr.GetGiftByIndex(1), nullptr);
    EXPECT_EQ(mgr.GetGiftByIndex(-1), nullptr);
    EXPECT_EQ(mgr.GetStarRequirementForTower(1, 2), 9);
    // A tower without a row needs 0 stars, which looks the same as a row that asks for none.
    // GetStarUnlockData tells the two apart by returning null.
    EXPECT_EQ(mgr.GetStarRequirementForTower(2, 1), 0);
    EXPECT_EQ(mgr.GetStarUnlockData(2, 1), nullptr);
}

TEST(LetterCase, OnlyAsciiLettersFold) {
    // In the third pair \x7f stands in its own string piece because a hex escape takes in as many
    // hex digits as follow, and the A to F after it would become part of it.
    struct Case {
        std::string_view a, b;
        bool equal;
    } cases[] = {
        {"weapon_tag_199", "WEAPON_TAG_199", true},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"@[\\]^_abcdefgh",
         "`{|}~\x7f"
         "ABCDEFGH",
         false},
        {"12345678@", "12345678`", false},  // differ by the case bit, but no letters
        {"aaaaaaa[", "AAAAAAA{", false},
        {"\xc1\xc1\xc1\xc1\xc1\xc1\xc1\xc1", "\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1", false},  // not ASCII
        {"\xc1", "\xe1", false},
        {"zzzzzzzzZ", "ZZZZZZZZz", true},
        {"abc", "abcd", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
        EXPECT_EQ(EqualsIgnoreCaseAscii(c.a, c.b), c.equal);
        // Compared both ways round, since equality used for a lookup must not depend on which side
        // is the stored tag.
        EXPECT_EQ(EqualsIgnoreCaseAscii(c.b, c.a), c.equal);
        // Strings that count as equal must share a hash, or a hashed lookup would miss them.
        // Unequal strings may collide, so nothing is checked for them.
        if (c.equal) {
            EXPECT_EQ(FoldedHashAscii{}(c.a), FoldedHashAscii{}(c.b));
        }
    }
    // Only the first argument is raised to upper case, and the second is compared as it stands. A
    // stored tag in lower or mixed case can therefore never match as the second argument.
    EXPECT_TRUE(UpperEquals("smg", "SMG"));
    EXPECT_FALSE(UpperEquals("SMG", "smg"));
    EXPECT_EQ(ToUpperAscii("a\xe1z"), "A\xe1Z");
}

TEST_F(Lookups, TextsAreLocalisedByKeyAndSuffix) {
    GearItem g;
    g.localisationKey = "VEST";
    // Without a text table a lookup answers the full key.
    EXPECT_EQ(g.name(), Mgr::GetLocalisedName("VEST"));
    // The full key is the given key plus Name or Description, so a text that cannot be looked up
    // shows which entry was wanted instead of an empty string.
    EXPECT_EQ(Mgr::GetLocalisedName("VEST"), "VESTName");
    EXPECT_EQ(Mgr::GetLocalisedDescription("VEST"), "VESTDescription");
}

}  // namespace

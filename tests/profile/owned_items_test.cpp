/*
 * Checks that owned weapons and tattoos turn into save text and back without losing anything.
 * Weapon cases build an OwnedWeapon from separate texts for levels, patterns and attachments, or
 * grow one through its Add and Set calls, then compare its fields or the text it writes. Tattoo
 * cases set uniqueTag before LoadTattoo or InitTattoo, because the number of slots comes from the
 * catalogue entry with that tag. Each test creates its SaveSim before any item, so the catalogue
 * is there when the items look up their records.
 */
#include "profile/owned_items.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/profile/save_format_fixture.hpp"

namespace {

using qs::profile::OwnedTattooItem;
using qs::profile::OwnedWeapon;
using save_test::SaveSim;

// Flattens the levels into (index, usesLeft) pairs, so one comparison covers values, order and
// length; the levels themselves are held by pointer and would compare by address.
std::vector<std::pair<int, int>> LevelsOf(const OwnedWeapon& w) {
    std::vector<std::pair<int, int>> out;
    for (const auto& l : w.levels) out.emplace_back(l->index, l->usesLeft);
    return out;
}

TEST(OwnedWeapon, LevelsReadFromTheirText) {
    SaveSim s;
    using L = std::vector<std::pair<int, int>>;
    // A level is written as index-uses and levels are joined by ^. A bare "2" reads as one use,
    // the 9 in "1-5-9" is ignored, and pieces without a readable index or with an empty count are
    // dropped.
    const struct {
        const char* text;
        L levels;
    } cases[] = {
        {"2", {{2, 1}}},          {"2-7^3-0", {{2, 7}, {3, 0}}},     {"", {}}, {"x-1^4-2", {{4, 2}}},
        {"0--1", {{0, -1}}},                                          // an unlimited level reads back
        {"1-5-9^-^7-", {{1, 5}}}, {"0-4^0-9^1-2", {{0, 4}, {1, 2}}},  // an index owned twice keeps its first piece
    };
    for (const auto& c : cases) {
        OwnedWeapon w("RPG", c.text, 0, "", "");
        EXPECT_EQ(LevelsOf(w), c.levels) << c.text;
    }
    OwnedWeapon w("RPG", 0);
    w.AddNewWeaponLevel(0, 10);
    w.AddNewWeaponLevel(1, 25);
    EXPECT_EQ(w.GetOwnedLevelsStr(), "0-10^1-25");
    ASSERT_NE(w.levels[0]->weaponType, nullptr);
    EXPECT_EQ(w.levels[0]->weaponType->uniqueTag, "RPG");
    w.levels[1]->usesLeft = -1;
    OwnedWeapon back("RPG", w.GetOwnedLevelsStr(), 0, "", "");
    EXPECT_EQ(LevelsOf(back), (L{{0, 10}, {1, -1}}));
    for (const auto& level : back.levels) {  // each level read has the catalogue's record
        ASSERT_NE(level->weaponType, nullptr);
        EXPECT_EQ(level->weaponType->uniqueTag, "RPG");
    }

    // An unknown weapon tag still keeps its level, but weaponType stays null, so code that reads
    // it has to check.
    OwnedWeapon unknown("NOPE", "0-3", 0, "", "");
    ASSERT_EQ(unknown.levels.size(), 1u);
    EXPECT_EQ(unknown.levels[0]->weaponType, nullptr);
}

TEST(OwnedWeapon, PatternsPairMarkersWithTags) {
    SaveSim s;
    // Markers and tags alternate, so the empty piece between the two carets must be kept as the
    // tag of E0. If it were skipped, O0 would be taken for that tag and "red" would lose its
    // marker.
    OwnedWeapon a("RPG", "0", 0, "E0^^O0^red", "");
    EXPECT_EQ(a.levels[0]->equippedPatternTag, "");
    EXPECT_EQ(a.levels[0]->ownedPatterns, std::vector<std::string>{"red"});

    OwnedWeapon b("RPG", "0-1^1-1", 0, "", "");
    b.SetEquippedPattern(0, "camo");
    b.AddOwnedPattern(0, "camo");
    b.AddOwnedPattern(0, "gold");
    EXPECT_EQ(b.GetPatternsSaveStr(), "E0^camo^O0^camo^O0^gold^E1^");
    OwnedWeapon c("RPG", "0-1^1-1", 0, b.GetPatternsSaveStr(), "");
    EXPECT_EQ(c.GetPatternsSaveStr(), b.GetPatternsSaveStr());

    // A missing level, a marker of another letter, one without a tag, one without a number.
    for (const char* text : {"O5^red^E5^red", "X0^red", "O0", "O^red^Ox^red", ""}) {
        OwnedWeapon d("RPG", "0", 0, text, "");
        EXPECT_TRUE(d.levels[0]->ownedPatterns.empty()) << text;
        EXPECT_EQ(d.levels[0]->equippedPatternTag, "") << text;
    }
}

TEST(OwnedWeapon, AttachmentsNeedWholePairs) {
    SaveSim s;
    // "O0^scope^O1" has three pieces, and the odd one discards the whole text, including the
    // complete first pair.
    for (const char* text : {"O0^scope^O1", ""}) {
        OwnedWeapon w("RPG", "0^1", 0, "", text);
        EXPECT_TRUE(w.levels[0]->ownedAttachments.empty() && w.levels[1]->ownedAttachments.empty()) << text;
        EXPECT_EQ(w.GetAttachmentsSaveStr(), "");
    }
    OwnedWeapon w("RPG", "0^1", 0, "", "O0^scope^O1^grip");
    ASSERT_EQ(w.levels[0]->ownedAttachments.size(), 1u);
    EXPECT_EQ(w.levels[0]->ownedAttachments[0]->GetUniqueTag(), "scope");
    ASSERT_EQ(w.levels[1]->ownedAttachments.size(), 1u);
    EXPECT_EQ(w.levels[1]->ownedAttachments[0]->GetUniqueTag(), "grip");
    EXPECT_EQ(w.GetAttachmentsSaveStr(), "O0^scope^O1^grip");
    w.levels[0]->ownedAttachments[0]->SetEquipped();
    EXPECT_TRUE(w.levels[0]->ownedAttachments[0]->IsEquipped());
}

TEST(OwnedWeapon, LevelOperationsTakeTheFirstMatchingLevel) {
    SaveSim s;
    OwnedWeapon w("RPG", 0);
    w.AddNewWeaponLevel(0, 1);
    w.AddNewWeaponLevel(0, 2);  // not refused: callers ask IsLevelOwned first
    w.AddNewWeaponLevel(1, 3);
    EXPECT_TRUE(w.IsLevelOwned(1));
    EXPECT_FALSE(w.IsLevelOwned(2));
    w.SetEquippedPattern(0, "gold");
    w.AddOwnedAttachment(0, "scope");
    EXPECT_EQ(w.GetEquippedPatternTag(0), "gold");
    // Position 1 in the vector is the second level with index 0, not the level with index 1; it
    // stays untouched because the calls stop at the first match.
    EXPECT_EQ(w.levels[1]->equippedPatternTag, "");
    EXPECT_TRUE(w.levels[1]->ownedAttachments.empty());
    EXPECT_EQ(w.GetEquippedPatternTag(7), "");
    w.AddOwnedPattern(7, "x");  // no such level: nothing
    // Each level writes its E marker even with no pattern equipped. Gold has no O0 entry because
    // equipping a pattern does not make it owned.
    EXPECT_EQ(w.GetPatternsSaveStr(), "E0^gold^E0^^E1^");
}

TEST(OwnedTattoo, PerksReadIntoCatalogueSlots) {
    SaveSim s;
    // After the header, a perk takes five pieces: its kind, slot, expiry time, original minutes
    // and perk id.
    const std::string text = std::string("TattooPerks^TattooBuff^1^") + save_test::kNowText + "^90.5^PRK_X";
    OwnedTattooItem t;
    t.uniqueTag = "T1";
    t.LoadTattoo(text);
    EXPECT_EQ(t.Slots(), 3);
    EXPECT_EQ(t.GetSlotsFilled(), 1);
    auto perk = t.GetUpgradeAtIndex(1);
    ASSERT_NE(perk, nullptr);
    EXPECT_EQ(perk->upgrade->uniqueID, "PRK_X");
    EXPECT_EQ(perk->originalMinutes, 90.5f);
    EXPECT_EQ(perk->expireTime, save_test::kNow);
    EXPECT_EQ(t.GetTattooSaveString(), text);
    EXPECT_TRUE(t.HasUpgradeEquipped("PRK_X"));
    EXPECT_FALSE(t.HasUpgradeEquipped("prk_x"));
    EXPECT_EQ(t.GetUpgradeAtIndex(-1), nullptr);
    EXPECT_EQ(t.GetUpgradeAtIndex(3), nullptr);
    EXPECT_FALSE(t.HasUpgradeAtIndex(0));

    // A slot outside the tattoo, a perk the catalogue lacks, one cut short, one whose minutes
    // do not read: all dropped.
    const std::string date = save_test::kNowText;
    for (std::string bad :
         {"TattooPerks^TattooBuff^5^" + date + "^1^PRK_X", "TattooPerks^TattooBuff^0^" + date + "^1^NOPE",
          "TattooPerks^TattooBuff^0^" + date + "^1", "TattooPerks^TattooBuff^0^" + date + "^x^PRK_X"}) {
        OwnedTattooItem u;
        u.uniqueTag = "T1";
        u.LoadTattoo(bad);
        EXPECT_EQ(u.Slots(), 3) << bad;
        EXPECT_EQ(u.GetSlotsFilled(), 0) << bad;
    }
    OwnedTattooItem u(3);
    EXPECT_FALSE(u.ApplyPerk(perk, 5));

    // An ammunition perk is a kind that is never saved: its text would name no consumable.
    OwnedTattooItem ammo;
    ammo.uniqueTag = "T1";
    ammo.LoadTattoo("TattooPerks^TattooBuff^0^" + date + "^1^AMMO_RPG");
    ASSERT_EQ(ammo.GetSlotsFilled(), 1);
    EXPECT_EQ(ammo.GetTattooSaveString(), "TattooPerks");

    // With no perks the text is only the header, yet reading it back still gives three slots,
    // since the slot count is not saved.
    OwnedTattooItem empty;
    empty.uniqueTag = "T1";
    empty.InitTattoo();
    EXPECT_EQ(empty.GetTattooSaveString(), "TattooPerks");
    OwnedTattooItem back;
    back.uniqueTag = "T1";
    back.LoadTattoo(empty.GetTattooSaveString());
    EXPECT_EQ(back.Slots(), 3);
    EXPECT_EQ(back.GetSlotsFilled(), 0);

    OwnedTattooItem unknown;
    // Without a catalogue entry there are no slots, so the valid perk in the text has nowhere to
    // go.
    unknown.uniqueTag = "NOT_A_TATTOO";
    unknown.LoadTattoo(text);
    EXPECT_EQ(unknown.Slots(), 0);
    EXPECT_TRUE(unknown.Upgrades().empty());
}

}  // namespace

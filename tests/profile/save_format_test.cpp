/*
 * Checks the profile's save text from both sides: the exact string BuildSaveString produces, and
 * the state a profile ends up in after loading plain, enciphered, old, damaged or missing text.
 * Most tests hand SaveSim a stored string and read the fields of the profile it starts; further
 * loads put a new value under the preference CustomisationState and call Load on the same profile.
 * storedPlain shows what a save point or a clear wrote back. The later tests cover the Clear
 * calls, including stores whose writes fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/level_manager.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "social/network/facebook_login_history.hpp"
#include "tests/profile/save_format_fixture.hpp"

namespace {

using qs::CustomisationPlayer;
using save_test::Enciphered;
using save_test::kNowText;
using save_test::SaveSim;
using save_test::SaveSimOptions;
using CP = CustomisationPlayer;

// Puts the header that BuildSaveString writes in front of the records, so they are read by the
// current rules. An older header would clear the profile or bring in the rules for versions 11 and
// 12.
std::string V13(const std::string& records) { return "Version|13|" + records; }

TEST(SaveWriter, WritesTheWholeTextOfADefaultProfile) {
    // With onlyVest the default cap and tattoo are absent, which keeps the text short enough to
    // spell out in full.
    SaveSim s(SaveSimOptions{.onlyVest = true});
    CP& p = s.profile();
    p.currentCoins = 1500;
    p.currentGold = 12;
    p.playerXPState->SetXPRaw(3400);
    p.playerAppRateState = CP::RateMyAppStatus::HasReviewed;
    auto rpg = std::make_shared<CP::OwnedWeapon>("RPG", 0);
    // The two levels come out as 0-10^1-25, a level and its uses joined by a dash. The pattern
    // field still names both levels, E0 and E1, although no pattern is owned.
    rpg->AddNewWeaponLevel(0, 10);
    rpg->AddNewWeaponLevel(1, 25);
    p.GetAuthoritativeEquipmentSet().ownedWeapons.push_back(rpg);

    // Times the test never sets come out as the simulated present, so the expected text does not
    // depend on the machine's clock.
    const std::string d = kNowText;
    // Comparing the whole string fixes the order of the keys as well as their values. The empty
    // list of value packs still writes its key, so the text ends in a separator; the ValuePacks
    // test loads such an ending.
    EXPECT_EQ(p.BuildSaveString(),
              "Version|13|TimeStamp|" + d +
                  "|Coins|1500|Gold|12|XP|3400|RatedApp|2|Weapon|RPG|0-10^1-25|0|E0^^E1^||"
                  "Clothes|VEST_LVL_1^3|ClothesWorn|VEST_LVL_1|Chest|DojoSkills|1^0^1^0|LevelHealthLock|False|"
                  "FirstTwentyMinutes|False|EndlessHighestWave|0|LastHighestWaveReached|-1|TimeHighestWaveReached|" +
                  d + "|SessionsSinceHighestWaveReached|0|TimeLastEndlessPerkBought|" + d +
                  "|SessionsSinceLastEndlessPerkBought|0|LastEndlessPlayTime|" + d +
                  "|EndlessHighestRank|0|WeeklyHighestWaveReached|0|WeeklyHighestEnemiesKilled|0|WeeklyPerksUsed|0|"
                  "WeeklySubmitTimestamp|" +
                  d +
                  "|HasRecievedVestReimbursement|True|HasRecievedPermanentPerkReimbursement|False|"
                  "HasRecievedEndlessTattooPerkReimbursement|False|HasRecievedEndlessPerkReimbursement|False|"
                  "HasRecievedEndlessProgressReimbursement|False|ValuePacksBought|");
}

TEST(SaveWriter, LeavesOutARecordThatCouldNotBeReadBack) {
    SaveSim s;
    CP& p = s.profile();
    auto& set = p.GetAuthoritativeEquipmentSet();
    auto bad = std::make_shared<CP::OwnedGearItem>();
    // Written as it is, this tag would end its field at the bar and leave B behind as a token of
    // its own. The writer drops the record instead of escaping the separator.
    bad->uniqueTag = "A|B";
    // Placed ahead of the default cap, so the check for CAP below shows that records after a
    // dropped one are still written.
    set.ownedAccessories.insert(set.ownedAccessories.begin(), bad);
    auto caret = std::make_shared<CP::OwnedGearItem>();
    // Clothes are stored as tag^charges, as in VEST_LVL_1^3, so this tag would read back as V with
    // 2 charges.
    caret->uniqueTag = "V^2";
    set.ownedClothing.push_back(caret);
    // A pattern tag holding "^" would shift every pair of the weapon's pattern text.
    auto weapon = std::make_shared<CP::OwnedWeapon>("RPG", 0);
    weapon->AddNewWeaponLevel(0, 4);
    weapon->AddOwnedPattern(0, "gold^E0");
    set.ownedWeapons.push_back(weapon);
    // A weapon with nothing wrong follows the bad one: dropping a record must not cost its
    // neighbours.
    auto sound = std::make_shared<CP::OwnedWeapon>("Shotgun", 0);
    sound->AddNewWeaponLevel(0, 2);
    set.ownedWeapons.push_back(sound);
    // One error is claimed for each dropped record, before BuildSaveString logs them.
    s.sim().expect_error("Accessory record holds a separator");
    s.sim().expect_error("Clothes record holds a separator");
    s.sim().expect_error("Weapon record holds a separator");
    const std::string text = p.BuildSaveString();
    EXPECT_EQ(text.find("A|B"), std::string::npos);
    EXPECT_EQ(text.find("V^2"), std::string::npos);
    EXPECT_EQ(text.find("|Weapon|RPG|"), std::string::npos);
    // Running on into the Clothes key shows that nothing of the dropped weapon is left between the
    // two records.
    EXPECT_NE(text.find("|Weapon|Shotgun|0-2|0|E0^||Clothes|"), std::string::npos);
    EXPECT_NE(text.find("|Accessory|CAP|"), std::string::npos);
    EXPECT_NE(text.find("|Clothes|VEST_LVL_1^3|"), std::string::npos);
}

TEST(SaveLoad, NothingStoredGivesTheDefaultGear) {
    SaveSim s;
    CP& p = s.profile();
    EXPECT_TRUE(p.IsLoaded);
    auto& set = p.GetAuthoritativeEquipmentSet();
    ASSERT_EQ(set.ownedClothing.size(), 1u);
    EXPECT_EQ(set.ownedClothing[0]->uniqueTag, "VEST_LVL_1");
    EXPECT_EQ(set.ownedClothing[0]->charges, 3);
    EXPECT_EQ(set.ownedClothing[0]->shieldProtection, 40);
    ASSERT_EQ(set.equippedClothing.size(), 1u);
    EXPECT_EQ(set.equippedClothing[0]->bodyPart, "Chest");
    ASSERT_EQ(set.equippedAccessories.size(), 1u);
    EXPECT_EQ(set.equippedAccessories[0]->uniqueTag, "CAP");
    EXPECT_EQ(set.equippedAccessories[0]->bodyPart, "Head");
    ASSERT_EQ(set.ownedTattoos.size(), 1u);
    ASSERT_EQ(set.equippedTattoos.size(), 1u);
    EXPECT_EQ(set.equippedTattoos[0]->bodyPart, "Arm");
    // Default perks fill the slots in order; the tag the catalogue lacks takes none.
    const auto& tattoo = *set.ownedTattoos[0];
    EXPECT_EQ(tattoo.Slots(), 3);
    ASSERT_NE(tattoo.GetUpgradeAtIndex(0), nullptr);
    EXPECT_EQ(tattoo.GetUpgradeAtIndex(0)->upgrade->uniqueID, "PRK_X");
    EXPECT_EQ(tattoo.GetUpgradeAtIndex(0)->originalMinutes, 90.0f);
    EXPECT_EQ(tattoo.GetUpgradeAtIndex(1), nullptr);  // XP_15 has no minutes: the slot stays free
    EXPECT_TRUE(p.reimbursementSaveData->HasRecievedVestReimbursement);
    EXPECT_EQ(p.currentCoins, 0);
    EXPECT_EQ(p.currentGold, 0);
}

TEST(SaveLoad, PlainAndEncipheredTextsReadAlike) {
    const std::string text = V13("Coins|77|Gold|3|XP|120");
    for (const std::string& stored : {text, Enciphered(text)}) {
        SaveSim s(stored);
        EXPECT_EQ(s.profile().currentCoins, 77);
        EXPECT_EQ(s.profile().currentGold, 3);
        EXPECT_EQ(s.profile().playerXPState->GetXPRaw(), 120);
        // The stored form equals text in the first round and differs in the second, so the
        // decryption message must be absent for plain text and present for enciphered text.
        EXPECT_EQ(s.sim().logged("Decrypted CustomisationPlayer's Data"), stored != text);
    }
}

TEST(SaveLoad, UnreadableValuesLoadDefaultsAndAreKeptAside) {
    // Two ways to fail: the first two values cannot be deciphered, the others give text without a
    // usable version. Version 14 is one above what the writer produces and is refused, not read as
    // if it were 13. The last value deciphers properly and then fails on its version, so it must
    // report the version error and not the decryption one.
    const struct {
        std::string stored;
        const char* error;
    } cases[] = {
        {"Encrypted|@@", "Unable to decrypt save data, reverting to defaults"},
        {"Encrypted|nngFelMKEtM=", "Unable to decrypt save data, reverting to defaults"},
        {"Version|14|Coins|5", "names no version"},
        {"garbage", "names no version"},
        {Enciphered("Version|99|Coins|5"), "names no version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        eng::Sim* sim = nullptr;
        SaveSim s = [&] {
            // Errors are logged during start-up; claim them on the sim before it starts.
            return SaveSim(SaveSimOptions{.stored = c.stored});
        }();
        sim = &s.sim();
        sim->expect_error(c.error);
        sim->expect_error("the stored value is kept under CustomisationState.unreadable");
        CP& p = s.profile();
        EXPECT_TRUE(p.IsLoaded);
        EXPECT_EQ(p.currentCoins, 0);
        EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedClothing.size(), 1u);
        // The copy has to match the stored value exactly, because the next save replaces the value
        // under CustomisationState.
        EXPECT_EQ(sim->prefs().get_string("CustomisationState.unreadable"), c.stored);
        // Neither the pass phrase nor the stored text reaches the log.
        for (const auto& r : sim->log()) {
            EXPECT_EQ(r.text.find(p.c_superSecretKey()), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find(c.stored), std::string::npos) << r.text;
        }
        // The next save point writes a readable profile; the copy stays.
        p.ForceSave();
        // Searching backwards from position 0 can match at the start alone, so a result of 0 means
        // the text begins with this header.
        EXPECT_EQ(s.storedPlain().rfind("Version|13|", 0), 0u);
        EXPECT_EQ(sim->prefs().get_string("CustomisationState.unreadable"), c.stored);
    }
}

TEST(SaveLoad, OldVersionsAreClearedAndWrittenAsCurrent) {
    // Version 10 is the newest one cleared here; 11 and 12 still load in the tests below. Two of
    // the texts hold no records at all, and these too must end with the default gear and a current
    // text.
    for (std::string stored : {"Version|7|Coins|500|Gold|9|PermanentBuff|XP_15", "Version|1|", "Version|3|",
                               "Version|10|Weapon|RPG|0|0|||"}) {
        SCOPED_TRACE(stored);
        SaveSim s(stored);
        CP& p = s.profile();
        EXPECT_EQ(p.currentCoins, 0);
        EXPECT_EQ(p.currentGold, 0);
        EXPECT_TRUE(p.GetAuthoritativeEquipmentSet().ownedWeapons.empty());
        EXPECT_TRUE(p.permanentUpgrades.empty());
        EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedClothing.size(), 1u);
        EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedTattoos.size(), 1u);
        // The test asks for no save, yet the stored text must already be in the current version by
        // now.
        const std::string now = s.storedPlain();
        EXPECT_EQ(now.rfind("Version|13|", 0), 0u);
        EXPECT_NE(now.find("|Clothes|VEST_LVL_1^3|"), std::string::npos);
        // An old version is recognised, not unreadable, so no copy is put aside and its 500 coins
        // are gone for good.
        EXPECT_FALSE(s.sim().prefs().has("CustomisationState.unreadable"));
    }
}

TEST(SaveLoad, AVersion12TextIsUpgradedAtTheNextSavePoint) {
    SaveSim s("Version|12|Coins|40|TemporaryBuff|Waves|2|3|Multiplier^XP^1.5^icon^False|HasUsedVendingMachines|true");
    CP& p = s.profile();
    EXPECT_EQ(p.currentCoins, 40);
    EXPECT_TRUE(p.hasUsedVendingMachines);
    ASSERT_EQ(p.temporaryUpgrades.size(), 1u);
    // The limit word in the text is Waves, but a version 12 text knows no such limit and the perk
    // falls back to Uses. The same word in a version 13 text gives Waves, as
    // TemporaryPerksByVersion checks.
    EXPECT_EQ(p.temporaryUpgrades[0]->howLimited, CP::TemporaryUpgrade::LimitedBy::Uses);
    EXPECT_EQ(p.temporaryUpgrades[0]->upgrade->uniqueID, "XP_15");  // the old style finds its tag
    s.sim().step();
    // Pausing is a save point, so the stored text must carry the current header afterwards.
    p.on_pause(true);
    EXPECT_EQ(s.storedPlain().rfind("Version|13|", 0), 0u);
}

TEST(SaveLoad, TheWalkSkipsStrayTokensAndDropsBadValues) {
    // The login history's value is passed over whole, even when it looks like a key.
    SaveSim s(V13("Coins|5|Bogus|FacebookLoginHistory|Coins|Gold|7|XP|-5|Coins|abc|RatedApp|9|Accessory|GLASSES"));
    CP& p = s.profile();
    // Coins|5 is read and Bogus is skipped as a single token. FacebookLoginHistory then takes the
    // word Coins as its value; were it left in the walk, Coins|Gold would be taken as a pair and
    // the 7 would be lost. The later Coins|abc is dropped and does not reset the 5.
    EXPECT_EQ(p.currentCoins, 5);
    EXPECT_EQ(p.currentGold, 7);
    // A negative XP and a rating status outside the known ones are dropped, so both fields keep
    // their starting values.
    EXPECT_EQ(p.playerXPState->GetXPRaw(), 0);
    EXPECT_EQ(p.playerAppRateState, CP::RateMyAppStatus::NeverAsked);
    // The text names an accessory of its own, so the default CAP is not added beside it.
    ASSERT_EQ(p.GetAuthoritativeEquipmentSet().ownedAccessories.size(), 1u);
    EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedAccessories[0]->uniqueTag, "GLASSES");

    // A key missing from the text leaves its field as it was.
    p.currentCoins = 31;
    s.sim().prefs().set_string("CustomisationState", V13("Gold|1"));
    p.Load();
    EXPECT_EQ(p.currentCoins, 31);
    EXPECT_EQ(p.currentGold, 1);

    // A record cut short by the end of the text is dropped.
    s.sim().prefs().set_string("CustomisationState", V13("Coins|4|WeaponCooldown|RPG|0"));
    // A cooldown record takes three fields, as in WeaponCooldown|RPG|1|12.5, and here the text
    // ends after two. The walk must stop there without reading past the last token, and keep the
    // coins read before it.
    p.Load();
    EXPECT_EQ(p.currentCoins, 4);
    EXPECT_TRUE(p.GetAuthoritativeEquipmentSet().weaponCooldowns.empty());
}

TEST(SaveLoad, WornRecordsAreWiderBeforeVersion12) {
    // The same tail gives different coins by version. In version 11 the worn record reaches past
    // Arm and swallows the word Coins, so the 9 is never paired with it and the coins stay 1. In
    // version 13 the record ends at Arm, and Coins|9 is read as the next pair.
    const std::string tail = "|TattooWorn|T1|Arm|Coins|9";
    {
        SaveSim s("Version|11|Coins|1" + tail);
        EXPECT_EQ(s.profile().currentCoins, 1);
        ASSERT_EQ(s.profile().GetAuthoritativeEquipmentSet().equippedTattoos.size(), 1u);
    }
    {
        SaveSim s(V13("Coins|1" + tail));
        EXPECT_EQ(s.profile().currentCoins, 9);
    }
}

TEST(SaveLoad, TattooRecordsTakeTheirPerkTextWhenThereIsOne) {
    // The token after T1 is not perk text, which would start with TattooPerks, so it must be left
    // for the walk. Taking it as part of the tattoo would lose the 40 coins.
    SaveSim s(V13("Tattoo|T1|Coins|40"));
    const auto& tattoos = s.profile().GetAuthoritativeEquipmentSet().ownedTattoos;
    ASSERT_EQ(tattoos.size(), 1u);
    EXPECT_EQ(tattoos[0]->uniqueTag, "T1");
    EXPECT_EQ(tattoos[0]->Slots(), 3);
    // A tattoo read from text gets its slots but not the default perks that come with the default
    // gear.
    EXPECT_EQ(tattoos[0]->GetSlotsFilled(), 0);
    EXPECT_EQ(s.profile().currentCoins, 40);
}

TEST(SaveLoad, TemporaryPerksByVersion) {
    {
        // Of three records one survives. An unknown limit word is read as Uses, while an unknown
        // perk tag (NOPE) or a limit that is no integer (x) drops the whole record.
        SaveSim s(V13("TemporaryBuff|Whatever|2|3|XP_15|TemporaryBuff|Floors|1|1|NOPE|TemporaryBuff|Waves|1|x|XP_15"));
        const auto& t = s.profile().temporaryUpgrades;
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0]->howLimited, CP::TemporaryUpgrade::LimitedBy::Uses);
        EXPECT_EQ(t[0]->numOfLimit, 2);
        EXPECT_EQ(t[0]->originalLimit, 3);
        EXPECT_EQ(t[0]->upgrade->uniqueID, "XP_15");
    }
    {
        SaveSim s(V13("TemporaryBuff|Waves|4|4|XP_15"));
        ASSERT_EQ(s.profile().temporaryUpgrades.size(), 1u);
        EXPECT_EQ(s.profile().temporaryUpgrades[0]->howLimited, CP::TemporaryUpgrade::LimitedBy::Waves);
    }
    {
        // The old reader knows no waves and reads the old style only.
        SaveSim s("Version|12|TemporaryBuff|Waves|2|3|Multiplier^XP^1.5^icon^False|TemporaryBuff|Floors|1|1|XP_15");
        ASSERT_EQ(s.profile().temporaryUpgrades.size(), 1u);
        EXPECT_EQ(s.profile().temporaryUpgrades[0]->howLimited, CP::TemporaryUpgrade::LimitedBy::Uses);
    }
}

TEST(SaveLoad, PerksWithoutANewStyleTextAreWrittenAsNotSaved) {
    SaveSim s;
    CP& p = s.profile();
    auto m = std::make_shared<CP::MultiplierUpgrade>();
    m->toWhat = CP::MultiplierToWhat::XP;
    m->multiplier = 3;
    // No uniqueID was given to this perk, so the writer has no tag to save it under and falls back
    // to the old-style text under a key of its own.
    p.permanentUpgrades.push_back(m);
    p.isSaveDirty = true;
    const std::string text = p.BuildSaveString();
    EXPECT_NE(text.find("|PermanentBuffNotSaved|" + m->GetOldStyleSaveStr() + "|HasRecieved"), std::string::npos);
    EXPECT_EQ(text.find("|PermanentBuff|"), std::string::npos);
    s.sim().prefs().set_string("CustomisationState", text);
    p.Load();
    // The entry added in memory must be gone after Load, and the PermanentBuffNotSaved record must
    // not bring it back.
    EXPECT_TRUE(p.permanentUpgrades.empty());
}

TEST(SaveLoad, ValueFormsAndTheirFallbacks) {
    SaveSim s(
        V13("Clothes|VEST_LVL_1|Clothes|VEST_LVL_2^x|WeaponCooldown|RPG|1|12.5|WeaponCooldown|RPG|2|abc|"
            "EndlessHighestWave|30|LastHighestWaveReached|-1|LastEndlessPlayTime|never|"
            "WeeklySubmitTimestamp|13/40/2026 00:00:00|DojoSkills|2^0^1|LevelHealthLock|TRUE"));
    CP& p = s.profile();
    auto& set = p.GetAuthoritativeEquipmentSet();
    ASSERT_EQ(set.ownedClothing.size(), 2u);
    // Missing charges and unreadable ones both fall back to the full number for that vest: 3 for
    // the first, 5 for the second.
    EXPECT_EQ(set.ownedClothing[0]->charges, 3);
    EXPECT_EQ(set.ownedClothing[1]->charges, 5);
    // The record holds just a tag and charges, so the protection of 60 has to be looked up from
    // the tag while loading.
    EXPECT_EQ(set.ownedClothing[1]->shieldProtection, 60);
    ASSERT_EQ(set.weaponCooldowns.size(), 2u);
    EXPECT_EQ(set.weaponCooldowns[0]->cooldownRemaining, 12.5f);
    // A cooldown that is no number becomes 0 and the record is kept, unlike a temporary perk with
    // a bad limit, which is dropped.
    EXPECT_EQ(set.weaponCooldowns[1]->cooldownRemaining, 0.0f);
    // Comparing positions asks that the first cooldown written is the first one loaded, with 12.5
    // in the same form.
    EXPECT_EQ(p.BuildSaveString().find("|WeaponCooldown|RPG|1|12.5|"), p.BuildSaveString().find("|WeaponCooldown|"));
    EXPECT_EQ(p.LastEndlessPlayTime(), save_test::kNow);
    // A stored -1 means that no last wave was recorded, and the getter then answers with the
    // highest wave, 30.
    EXPECT_EQ(p.LastHighestWaveReached(), 30);
    EXPECT_EQ(p.dojoSkills->attackLevel, 1);  // three integers: the dojo stays cleared
    EXPECT_TRUE(p.isLevelHealthLocked);
}

TEST(SaveLoad, ValuePacks) {
    {
        SaveSim s(V13("Coins|1|ValuePacksBought|"));
        EXPECT_TRUE(s.profile().valuePacksBought.empty());
        EXPECT_EQ(s.profile().currentCoins, 1);
    }
    {
        // The entry x has no integer key and 3 has no value, so both are skipped and the others
        // kept. The map orders its keys, so pack 2 is written before pack 5 whatever the order in
        // the text, and the booleans come out capitalised.
        SaveSim s(V13("ValuePacksBought|5=False;2=true;x=True;3"));
        EXPECT_EQ(s.profile().valuePacksBought, (std::map<int, bool>{{2, true}, {5, false}}));
        EXPECT_EQ(s.profile().GetValuePacksBoughtSaveString(), "2=True;5=False");
    }
    {
        SaveSim s(V13("ValuePacksBought|2=True;2=False"));
        // A pack named twice keeps the later value.
        EXPECT_EQ(s.profile().valuePacksBought, (std::map<int, bool>{{2, false}}));
    }
}

TEST(SaveLoad, AmmunitionChangeOverTurnsAmmoBoxesIntoUses) {
    // Seven uses and a box perk with 5 uses make 12. A permanent box sets the count to -1 instead
    // of adding, and its weapon tag rpg matches RPG in any case. In the last row 2147483640 plus
    // 100 would overflow 32 bits, so the sum stops at 2147483647.
    const struct {
        std::string records;
        int uses;
    } cases[] = {
        {"Weapon|RPG|0-7|0|||TemporaryBuff|Uses|5|5|AmmoBox^RPG^icon", 12},
        {"Weapon|RPG|0-7|0|||PermanentBuff|AmmoBox^rpg^icon", -1},
        {"Weapon|RPG|0-2147483640|0|||TemporaryBuff|Uses|100|100|AmmoBox^RPG^icon", 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        // An old number in the header would clear the profile before any ammunition could be
        // converted. The header therefore says 12, and the older number follows as a second
        // Version pair.
        SaveSim s("Version|12|Version|6|" + c.records);
        CP& p = s.profile();
        auto& weapons = p.GetAuthoritativeEquipmentSet().ownedWeapons;
        ASSERT_EQ(weapons.size(), 1u);
        EXPECT_EQ(weapons[0]->levels[0]->usesLeft, c.uses);
        // The box perks are used up by the conversion; left in the lists, they would be written
        // back and could add their uses again.
        EXPECT_TRUE(p.temporaryUpgrades.empty());
        EXPECT_TRUE(p.permanentUpgrades.empty());
        // Marked changed: the scene-load save point already wrote it back.
        EXPECT_NE(s.storedPlain().find("|Weapon|RPG|0-" + std::to_string(c.uses) + "|"), std::string::npos);
    }
}

TEST(SaveLoad, PostLoadRefundFlags) {
    {
        SaveSim s(V13("HasRecievedPermanentPerkReimbursement|True|HasRecievedEndlessPerkReimbursement|True"));
        // The vest flag is missing from this text, so loading itself has to set it.
        EXPECT_TRUE(s.profile().reimbursementSaveData->HasRecievedVestReimbursement);
        // Marked changed: the scene-load save point already wrote it back.
        EXPECT_NE(s.storedPlain().find("|HasRecievedVestReimbursement|True|"), std::string::npos);
    }
    {
        SaveSim s(V13("PermanentBuff|XP_15|HasRecievedVestReimbursement|True"));
        // The text does not carry the permanent perk flag, so loading empties the list of
        // permanent perks and sets the flag.
        EXPECT_TRUE(s.profile().permanentUpgrades.empty());
        EXPECT_TRUE(s.profile().reimbursementSaveData->HasRecievedPermanentPerkReimbursement);
    }
    {
        SaveSim s(
            V13("HasRecievedPermanentPerkReimbursement|True|TemporaryBuff|Floors|1|1|PRK_REFUND|"
                "TemporaryBuff|Floors|1|1|XP_15|FoundUpgrade|PRK_REFUND|FoundUpgrade|XP_15"));
        CP& p = s.profile();
        // The reference is taken once and used again after the second Load, so the test relies on
        // Load keeping this object and not putting a new one in its place.
        auto& r = *p.reimbursementSaveData;
        ASSERT_EQ(r.temporaryUpgradesToRemove.size(), 1u);
        EXPECT_EQ(r.temporaryUpgradesToRemove[0]->upgrade->uniqueID, "PRK_REFUND");
        EXPECT_EQ(r.foundUpgradesToRemove, std::vector<std::string>{"PRK_REFUND"});
        // Loading lists what is to be removed but leaves this flag unset. XP_15 is not a refunded
        // perk and stays off both lists.
        EXPECT_FALSE(r.HasRecievedEndlessPerkReimbursement);
        // A second load lists them once, not twice.
        p.ForceSave();
        p.Load();
        EXPECT_EQ(r.temporaryUpgradesToRemove.size(), 1u);
        EXPECT_EQ(r.foundUpgradesToRemove.size(), 1u);
    }
}

TEST(SaveLoad, TattooPerkRefundsAreListed) {
    const std::string perks = std::string("TattooPerks^TattooBuff^0^") + kNowText + "^5^PRK_REFUND";
    SaveSim s(V13("HasRecievedPermanentPerkReimbursement|True|Tattoo|T1|" + perks));
    const auto& list = s.profile().reimbursementSaveData->tattooUpgradesToRemove;
    ASSERT_EQ(list.size(), 1u);
    // The entry names the tattoo as well as the perk, since a perk sits in the slot of one tattoo
    // and its tag alone would not say which.
    EXPECT_EQ(list[0].tattooID, "T1");
    EXPECT_EQ(list[0].perkID, "PRK_REFUND");
}

TEST(SaveLoad, EquippedWeaponGetsItsTypeAndCooldown) {
    SaveSim s(V13("Weapon|RPG|0-3|0|||WeaponEquipped|RPG|0"));
    CP& p = s.profile();
    auto& equipped = *p.GetAuthoritativeEquipmentSet().equippedWeapon;
    EXPECT_EQ(equipped.weaponTag, "RPG");
    ASSERT_NE(equipped.weaponType, nullptr);
    ASSERT_NE(equipped.weaponCooldown, nullptr);
    // The text has no cooldown record, so loading creates one for the equipped weapon, and just
    // one.
    EXPECT_EQ(p.GetAuthoritativeEquipmentSet().weaponCooldowns.size(), 1u);
    // Both pointers must lead to the same object. With two copies, a change made through the
    // equipped weapon would not show in the list that is saved.
    EXPECT_EQ(p.GetAuthoritativeEquipmentSet().weaponCooldowns[0], equipped.weaponCooldown);
}

TEST(SaveClear, ClearAllResetsWritesAndRereads) {
    SaveSim s(SaveSimOptions{.stored = V13("Coins|9|Gold|2|XP|50|DojoSkills|2^0^1^0|FirstTwentyMinutes|True|"
                                           "EndlessHighestWave|12|ValuePacksBought|1=True|Weapon|RPG|0|0|||"),
                             .dojoScreen = true});
    CP& p = s.profile();
    // The text stores skill levels, not multipliers, so 1.5 is worked out while loading. Checking
    // it first makes the 1.0 after ClearAll a real change.
    EXPECT_EQ(p.dojoSkills->attackMultiplier, 1.5f);
    eng::Object* host = s.sim().world().create_object("History");
    auto* history = host->add<qs::PlayerFacebookStateContainer>();
    host->add<qs::FacebookHistoryServiceLocator>();
    // Makes sure the locator hands out this very container before ClearAll is expected to reset
    // it.
    ASSERT_EQ(qs::FacebookHistoryServiceLocator::GetFacebookStateContainer(), history);
    history->facebookLoginHistory.HasEverLoggedInToFacebook = true;
    history->Save();
    ASSERT_NE(s.sim().prefs().get_string("FacebookHistory").find("\"HasEverLoggedInToFacebook\":\"True\""),
              std::string::npos);
    p.ClearAll();
    EXPECT_EQ(p.currentCoins, 0);
    EXPECT_EQ(p.currentGold, 0);
    EXPECT_EQ(p.playerXPState->GetXPRaw(), 0);
    EXPECT_EQ(p.dojoSkills->attackLevel, 1);
    EXPECT_EQ(p.dojoSkills->attackMultiplier, 1.0f);
    EXPECT_FALSE(p.hasCompletedFirstTwentyMinutes);
    EXPECT_EQ(p.EndlessHighestLevel(), 0);
    EXPECT_TRUE(p.valuePacksBought.empty());
    EXPECT_TRUE(p.GetAuthoritativeEquipmentSet().ownedWeapons.empty());
    EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedClothing.size(), 1u);
    EXPECT_FALSE(history->HasLoggedIntoFacebook());
    EXPECT_NE(s.sim().prefs().get_string("FacebookHistory").find("\"HasEverLoggedInToFacebook\":\"False\""),
              std::string::npos);
    // The dojo screen exists because of the dojoScreen option; one ClearAll must reset it once,
    // however many parts of the profile it clears.
    EXPECT_EQ(qs::FrontendDojoMediator::GetFromCustomisationCentral()->HardResetCount(), 1);
    EXPECT_TRUE(s.sim().prefs().has("PlayerSaveData"));
    EXPECT_NE(s.storedPlain().find("|Coins|0|"), std::string::npos);
}

TEST(SaveClear, AccessoriesClearTheCurrentModeSet) {
    SaveSim s;
    CP& p = s.profile();
    qs::LevelManager::Instance()->SetCurrentGameMode(qs::Mode::Arcade);
    auto& alternate = p.GetCurrentModeEquipmentSet();
    // If Arcade shared the saved set, the checks below could not tell which of the two was
    // cleared.
    ASSERT_NE(&alternate, &p.GetAuthoritativeEquipmentSet());
    p.ClearAccessories();
    p.ClearClothes();
    // Accessories: the alternate set was emptied and given the default; the saved one kept its own.
    ASSERT_EQ(alternate.ownedAccessories.size(), 1u);
    EXPECT_EQ(p.GetAuthoritativeEquipmentSet().ownedAccessories.size(), 1u);
    // Clothes: the saved set was emptied; the default went to the current set.
    EXPECT_TRUE(p.GetAuthoritativeEquipmentSet().ownedClothing.empty());
    EXPECT_EQ(alternate.ownedClothing.size(), 1u);
}

// A store whose writes never reach the backend: the cleared profile is still read back from
// memory, and ClearAll ends.
class FailingPrefs final : public eng::Prefs {
protected:
    bool write_all(const Map&) override { return false; }
};

class RevertingPrefs final : public eng::Prefs {
public:
    // Must be called after the values are set: without it the snapshot is empty, and the first
    // failed write would wipe the store.
    void Keep() { kept_ = values(); }

protected:
    bool write_all(const Map&) override {
        values() = kept_;
        return false;
    }

private:
    Map kept_;
};

// Loading an old version clears the profile, stores it and loads again. If that second load still
// found the old text, it would start another clear, and so on without end.
TEST(SaveClear, AFailedStoreWriteEndsWithoutRecursion) {
    SaveSim s;
    FailingPrefs prefs;
    prefs.set_string("CustomisationState", "Version|7|Coins|3");
    s.sim().engine().set_prefs(&prefs);
    CP& p = s.profile();
    // Memory says 8 and the old text says 3, so the 0 expected after Load can come from neither
    // and must be the result of clearing.
    p.currentCoins = 8;
    p.Load();
    EXPECT_EQ(p.currentCoins, 0);
    // The write failed, but the new text is already held in memory, so the reload finds a current
    // version and stops. It also shows that the profile is stored in enciphered form.
    EXPECT_EQ(prefs.get_string("CustomisationState").rfind("Encrypted|", 0), 0u);

    // A store that goes back to what it held when a write fails: the reload finds the old
    // version again, and the cleared profile is kept instead of clearing once more.
    RevertingPrefs reverting;
    reverting.set_string("CustomisationState", "Version|7|Coins|3");
    reverting.Keep();
    s.sim().engine().set_prefs(&reverting);
    s.sim().expect_error("the cleared profile could not be stored");
    p.currentCoins = 8;
    p.Load();
    EXPECT_EQ(p.currentCoins, 0);
    EXPECT_EQ(reverting.get_string("CustomisationState"), "Version|7|Coins|3");

    // With no store at all the reload finds nothing and keeps the cleared profile.
    s.sim().engine().set_prefs(nullptr);
    p.currentCoins = 8;
    p.ClearAll();
    EXPECT_EQ(p.currentCoins, 0);
    // The two local stores are destroyed before s, which was declared first, so the engine must
    // not be left pointing at either of them when the test ends.
    s.sim().engine().set_prefs(&s.sim().prefs());
}

}  // namespace

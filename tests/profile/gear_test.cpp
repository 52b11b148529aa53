// Gear in the profile: vests wearing out, worn and owned lists, the mode's fixed equipment, the
// player's set-up record and dressing the character models.
#include <gtest/gtest.h>

#include "assets/custom_character_assembler.hpp"
#include "assets/custom_object_manager.hpp"
#include "combat/player_state.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/level_manager.hpp"
#include "profile/character_names.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using namespace equip_test;
using qs::GearType;
using qs::LevelManager;
using qs::Mode;
using qs::profile::MultiplierToWhat;

// The elements the tests below choose, each in the category the profile takes from its name.
void ServeGearElements() {
    // Rows and expectations take the vest's name from the same constant, so they agree if it
    // changes.
    const std::string vest(CP::DefaultVestMeshName);
    element_db_test::ElementDatabase({{"FE_Hero", "hat", "hat_01"},
                                      {"FE_Hero", "hat", "hat_cap"},
                                      {"FE_Hero", "body", "body_cap"},
                                      {"FE_Hero", "body", "body_ink"},
                                      {"FE_Hero", "vest", vest},
                                      {"IG_Hero", "vest", vest},
                                      {"FE_Fixed", "vest", vest},
                                      {"FE_Fixed", "torso", "torso_armour"},
                                      {"IG_Fixed", "vest", vest}},
                                     {{"GUN_ingame", "BaseMesh", "gun_red"}})
        .Serve();
}

// Gives the profile a container with a Story entry and, if arcade is set, an Arcade entry at index
// 1 with a fixed player. The configuration is copied: a test that changes it later must do so
// through the returned container.
qs::CharacterNameContainer* names(CP& p, const qs::DefaultPlayerConfiguration* arcade = nullptr) {
    auto* container = eng::make_asset<qs::CharacterNameContainer>();
    qs::CharacterConfiguration story;
    story.mode = Mode::Story;
    // Both names ask for quality 0 and the first is empty, so a lookup that yields "FE_Hero" has
    // passed over the empty one.
    story.Name.deviceSpecificFrondEndCharacterName = {{0, ""}, {0, "FE_Hero"}};
    story.Name.inGameCharacterName = "IG_Hero";
    container->playerConfigurations.push_back(story);
    if (arcade) {
        qs::CharacterConfiguration config;
        config.mode = Mode::Arcade;
        config.Name.deviceSpecificFrondEndCharacterName = {{0, "FE_Fixed"}};
        config.Name.inGameCharacterName = "IG_Fixed";
        config.hasPlayerConfiguration = true;
        config.PlayerConfiguration = *arcade;
        container->playerConfigurations.push_back(config);
    }
    p.characterNames = container;
    return container;
}

TEST(ProfileGear, AuthoredCharacterNamesPerModeAndDevice) {
    EquipSim s;
    CP& p = s.profile();
    auto* authored = s.sim().content()->asset<qs::CharacterNameContainer>("chars");
    ASSERT_NE(authored, nullptr);
    p.characterNames = authored;
    EXPECT_EQ(p.GetFrontendCharacterName(), "FE_Plain");  // the richer one needs a better device
    EXPECT_EQ(p.GetInGameCharacterName(), "IG_Story");
    // The Story entry has no hasPlayerConfiguration in its JSON, so the mode has no fixed player
    // and the lookup gives null.
    EXPECT_EQ(authored->GetDefaultPlayerConfiguration(), nullptr);

    LevelManager::Instance()->SetCurrentGameMode(Mode::Arcade);
    // The Arcade entry lists no device names, which gives an empty front-end name and not Story's.
    EXPECT_EQ(p.GetFrontendCharacterName(), "");
    EXPECT_EQ(p.GetInGameCharacterName(), "IG_Arcade");
    const qs::DefaultPlayerConfiguration* config = authored->GetDefaultPlayerConfiguration();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->WeaponLevel, 2);
    EXPECT_EQ(config->WeaponAttachments, std::vector<std::string>{"SCOPE"});
    EXPECT_FLOAT_EQ(config->DamageMultiplier, 1.5f);
    // The JSON leaves this multiplier out, so it keeps the neutral default of 1.
    EXPECT_FLOAT_EQ(config->DamageTakenMultiplier, 1.0f);
}

// Follows three vests with 1, 3 and 0 charges through two levels, then checks when the loss of the
// first one reaches the character model. Each vest has its own body part, so all three are worn at
// once.
TEST(ProfileGear, VestsLoseAChargePerLevelAndAWornOutOneRebuildsTheCharacterAfterTheLevel) {
    EquipSim s;
    CP& p = s.profile();
    names(p);
    ServeGearElements();
    auto* chars = s.sim().world().create_object("Chars")->add<qs::CustomCharacterManager>();
    s.sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
    s.sim().step();  // the managers read their databases
    ASSERT_TRUE(p.AcceptBoughtGear("V1", GearType::Clothing, "Chest", 1, 40));
    ASSERT_TRUE(p.AcceptBoughtGear("V3", GearType::Clothing, "Back", 3, 50));
    ASSERT_TRUE(p.AcceptBoughtGear("V0", GearType::Clothing, "Belly", 0, 10));
    // A tag already owned is refused and its record stays as it was: V3 keeps its 3 charges, not
    // 9, which the count of 2 after one level confirms.
    EXPECT_FALSE(p.AcceptBoughtGear("V3", GearType::Clothing, "Back", 9, 9));

    p.isSaveDirty = false;
    // V1 goes from 1 to 0 and leaves both the owned and the worn list, V3 goes from 3 to 2. V0
    // started at 0, which means it does not wear out, so it stays worn.
    p.ConsumeLevelUsageCharges();
    EXPECT_FALSE(p.IsGearOwned("V1", GearType::Clothing));
    EXPECT_FALSE(p.IsGearEquipped("V1", GearType::Clothing));
    EXPECT_EQ(p.GetSpecificVestDurability("V3"), 2);
    EXPECT_EQ(p.GetSpecificVestDurability("V0"), 0);
    EXPECT_TRUE(p.IsGearEquipped("V0", GearType::Clothing));
    EXPECT_TRUE(p.isSaveDirty);

    // A charge lost without wearing out is saved state as well.
    p.isSaveDirty = false;
    p.ConsumeLevelUsageCharges();
    EXPECT_EQ(p.GetSpecificVestDurability("V3"), 1);
    EXPECT_TRUE(p.isSaveDirty);

    // The character is rebuilt once the level has ended, at the next level load.
    chars->ConfigureElementFor("FE_Hero", "hat", "hat_01");
    chars->LoadElementFor("FE_Hero");
    // No level has ended yet, so the model is not marked dirty and this call leaves the loaded hat
    // in place.
    p.RegenerateGear();
    EXPECT_EQ(chars->LoadedFor("FE_Hero").size(), 1u);
    // The worn-out V1 left the profile waiting for a level ending. This event marks the model
    // dirty, and the next RegenerateGear unloads the front-end elements and configures the default
    // vest for both models.
    LevelManager::Instance()->LevelCleared.raise();
    EXPECT_TRUE(p.isCharacterModelDirty);
    p.RegenerateGear();
    EXPECT_FALSE(p.isCharacterModelDirty);
    EXPECT_TRUE(chars->LoadedFor("FE_Hero").empty());
    EXPECT_EQ(chars->ConfiguredFor("IG_Hero").at("vest"), CP::DefaultVestMeshName);
    EXPECT_EQ(chars->ConfiguredFor("FE_Hero").at("vest"), CP::DefaultVestMeshName);

    // The refresh took out its subscriptions to all four level endings.
    LevelManager::Instance()->LevelFail.raise();
    LevelManager::Instance()->LevelQuit.raise();
    // The flag was cleared by the rebuild, so a subscription still in place would have set it
    // again on one of these two events.
    EXPECT_FALSE(p.isCharacterModelDirty);
}

TEST(ProfileGear, VestFiguresArmourAndCategories) {
    EquipSim s;
    CP& p = s.profile();
    s.gear("VA", GearType::Clothing, "Chest", 3, 10, 1.0f);
    s.gear("VB", GearType::Clothing, "Chest", 3, 10, 1.5f);

    // Builds records by hand, because AcceptBoughtGear refuses a tag already owned and this test
    // needs several records of one tag.
    auto record = [](const char* tag, int charges, int shield) {
        auto r = std::make_shared<CP::OwnedGearItem>();
        r->uniqueTag = tag;
        r->charges = charges;
        r->shieldProtection = shield;
        return r;
    };
    // The worn vest's figures come from the record with the most charges. Two records tie at 5 and
    // the earlier one wins, giving a cap of 70 and not 90. The lookup by tag gives the first
    // record's 2 instead, and -1 for a tag that is not owned.
    p.ownedClothing() = {record("VA", 2, 20), record("VA", 5, 70), record("VA", 5, 90)};
    CP::SetItemEquipped(p.equippedClothing(), "VA", "Chest");
    EXPECT_EQ(p.GetEquippedVestDurability(), 5);
    EXPECT_EQ(p.GetEquippedVestHealthCap(), 70);
    EXPECT_EQ(p.GetSpecificVestDurability("VA"), 2);
    EXPECT_EQ(p.GetSpecificVestDurability("VB"), -1);
    EXPECT_FALSE(p.IsArmourOwned());

    p.isSaveDirty = false;
    // The highest count falls from 5 to 4, so the update reaches the records that stood at 5 and
    // not just the first one. With the first record now at the top, its shield of 20 becomes the
    // cap.
    p.UpdateDurability("VA", 4);
    EXPECT_EQ(p.GetEquippedVestDurability(), 4);
    EXPECT_EQ(p.GetEquippedVestHealthCap(), 20);  // now the first record reaches the most
    EXPECT_TRUE(p.isSaveDirty);

    // The two catalogue rows differ only in defence: VA with 1.0 does not count as armour, VB with
    // 1.5 does.
    p.ownedClothing().push_back(record("VB", 1, 1));
    EXPECT_TRUE(p.IsArmourOwned());

    // Names are split at underscores only. Two parts give the first as the category and three give
    // the middle one, so "heavyHero_vest_01-00" is "vest" with the hyphen left alone. One part,
    // four parts or an empty name give none.
    const struct {
        const char* name;
        const char* category;
    } categories[] = {
        {"heavyHero_vest_01-00", "vest"}, {"a_b", "a"}, {"a_b_c", "b"}, {"ab", ""}, {"a_b_c_d", ""}, {"", ""}};
    for (const auto& c : categories) EXPECT_EQ(CP::GetCategory(c.name), c.category) << c.name;
}

TEST(ProfileGear, OwnedAndWornListsWithTheirLookups) {
    EquipSim s;
    CP& p = s.profile();
    ASSERT_TRUE(p.AcceptBoughtGear("V3", GearType::Clothing, "Chest", 3, 50));
    ASSERT_TRUE(p.AcceptBoughtGear("CAP", GearType::Accessories, "Head", 0, 0));
    ASSERT_TRUE(p.AcceptBoughtGear("HAT", GearType::Accessories, "Head", 0, 0));  // replaces the cap
    // Tattoos are refused here, as they carry slots and perks and go through AcceptBoughtTattoo.
    EXPECT_FALSE(p.AcceptBoughtGear("TAT", GearType::Tattoos, "Arm", 0, 0));

    EXPECT_EQ(p.GetNumOwnedAccessories(), 2);
    EXPECT_EQ(p.GetNumWornAccessories(), 1);
    EXPECT_EQ(p.GetWornAccessory(0), "HAT");
    // An index past the end or below zero gives an empty string, so callers may ask without
    // checking the count first.
    EXPECT_EQ(p.GetWornAccessory(1), "");
    EXPECT_EQ(p.GetWornAccessory(-1), "");
    EXPECT_EQ(p.GetWornClothes(0), "V3");
    EXPECT_EQ(p.GetWornClothes(1), "");
    EXPECT_EQ(p.GetActiveTattoo(0), "");
    // Accessories come before clothing whatever the order of purchase: V3 was bought first but is
    // listed last.
    EXPECT_EQ(p.GetEquippedGearTags(), (std::vector<std::string>{"HAT", "V3"}));

    // The ownership lookup ignores case while the worn lookup does not. EquipGear is exact as
    // well: "cap" is refused and leaves the save flag alone.
    EXPECT_TRUE(p.IsGearOwned("v3", GearType::Clothing));
    EXPECT_FALSE(p.IsGearEquipped("v3", GearType::Clothing));
    p.isSaveDirty = false;
    EXPECT_FALSE(p.EquipGear("cap", GearType::Accessories, "Head"));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.EquipGear("CAP", GearType::Accessories, "Head"));
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_TRUE(p.IsGearEquipped("CAP", GearType::Accessories));
    EXPECT_FALSE(p.IsGearEquipped("HAT", GearType::Accessories));

    // A worn tattoo the profile does not own is no tattoo.
    CP::SetItemEquipped(p.equippedTattoos(), "GHOST", "Arm");
    EXPECT_EQ(p.GetEquippedTattoo(), nullptr);
    EXPECT_EQ(p.GetRemainingSlotsOnEquippedTattoo(), 0);
    EXPECT_EQ(p.GetUpgradeOnEquippedTattooAtIndex(0), nullptr);
    EXPECT_TRUE(p.GetEquippedTattooBuffs().empty());
    // INK takes over the "Arm" slot from GHOST, so index 0 of the worn tattoos now names it. No
    // perk is passed in, so all 3 slots remain free.
    ASSERT_TRUE(p.AcceptBoughtTattoo("Arm", "INK", 3, {}));  // worn on the same body slot
    ASSERT_NE(p.GetEquippedTattoo(), nullptr);
    EXPECT_EQ(p.GetRemainingSlotsOnEquippedTattoo(), 3);
    EXPECT_EQ(p.GetActiveTattoo(0), "INK");
}

// Saves a Story set, switches to a mode with a fixed player and back, and checks that neither set
// leaks into the other. The catalogue needs rows for the fixed set, since its durability, clip and
// patterns are read from there.
TEST(ProfileGear, AModeWithAFixedPlayerGetsItsOwnSetAndStoryKeepsTheSavedOne) {
    EquipSim s;
    CP& p = s.profile();
    s.gear("CAP", GearType::Accessories, "Head");
    s.gear("SV", GearType::Clothing, "Chest", 9, 9);
    s.gear("AV", GearType::Clothing, "Chest", 4, 30);
    s.gear("TAT", GearType::Tattoos, "Arm", 0, 0, 1, "", 2);
    // The fourth figure of WeaponStats is the clip: 6 for the plain gun, 8 for its upgrade, and 2
    // or 12 more from the scope, depending on the level.
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    s.upgrade("GUN", 2, WeaponStats(1, 1, 1, 8));
    s.pattern("GUN", "P_BASE_A", 1);
    s.pattern("GUN", "P_BASE_B", 1);
    s.pattern("GUN", "P_UP_A", 2);
    s.attachment("GUN", "SCOPE", 1, WeaponStats(0, 0, 0, 2));
    s.attachment("GUN", "SCOPE", 2, WeaponStats(0, 0, 0, 12));

    ASSERT_TRUE(p.AcceptBoughtGear("SV", GearType::Clothing, "Chest", 9, 9));
    ASSERT_TRUE(p.AcceptWeaponLevel("STORYGUN", 0, "", 3, true));

    qs::DefaultPlayerConfiguration config;
    config.Vest = "AV";
    config.WeaponTag = "GUN";
    config.WeaponLevel = 1;
    config.WeaponAttachments = {"SCOPE"};
    qs::CharacterNameContainer* container = names(p, &config);
    LevelManager::Instance()->SetCurrentGameMode(Mode::Arcade);
    EXPECT_EQ(p.GetFrontendCharacterName(), "FE_Fixed");

    // The configuration names only the vest, the weapon and the scope. CAP and TAT are worn all
    // the same, because the set also takes in the catalogue's accessories and tattoos.
    p.BuildCurrentEquipmentSet();
    EXPECT_TRUE(p.IsGearEquipped("AV", GearType::Clothing));
    EXPECT_EQ(p.GetEquippedVestDurability(), 4);
    EXPECT_TRUE(p.IsGearEquipped("CAP", GearType::Accessories));
    EXPECT_TRUE(p.IsGearEquipped("TAT", GearType::Tattoos));
    EXPECT_FALSE(p.IsGearOwned("SV", GearType::Clothing));
    EXPECT_FALSE(p.IsWeaponOwned("STORYGUN"));
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 0));
    // Two patterns exist for this level and the first one added is put on.
    EXPECT_TRUE(p.IsWeaponPatternEquipped("GUN", 0, "P_BASE_A"));
    // A new weapon is filled to its own clip of 6, without the 2 that the scope adds.
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 6);
    EXPECT_TRUE(p.IsWeaponAttachmentOwned("GUN", 0, "SCOPE"));

    // Changes the entry inside the container, as the local configuration was copied. Level 2 in
    // the catalogue is level 1 in the profile, and the rebuild replaces the old set, so level 0 is
    // no longer owned.
    container->playerConfigurations[1].PlayerConfiguration.WeaponLevel = 2;
    p.BuildCurrentEquipmentSet();
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 1));
    EXPECT_FALSE(p.IsWeaponUpgradeOwned("GUN", 0));
    EXPECT_TRUE(p.IsWeaponPatternEquipped("GUN", 1, "P_UP_A"));
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), 8);

    // The fixed player gets ten more shots at the start of a level, up to the clip.
    p.FindWeaponLevel("GUN", 1)->usesLeft = 3;
    p.DoSpecificPlayerSetup();
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), 13);
    p.DoSpecificPlayerSetup();
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), 20);  // clip 8 plus the scope's 12

    // The saved set was set aside, not overwritten: the Story weapon and vest are back, and
    // nothing of the fixed set stays, not even its tattoo.
    LevelManager::Instance()->SetCurrentGameMode(Mode::Story);
    EXPECT_EQ(p.GetFrontendCharacterName(), "FE_Hero");
    EXPECT_TRUE(p.IsWeaponEquipped("STORYGUN", 0));
    EXPECT_FALSE(p.IsWeaponOwned("GUN"));
    EXPECT_TRUE(p.IsGearEquipped("SV", GearType::Clothing));
    EXPECT_EQ(p.GetNumOwnedClothes(), 1);
    EXPECT_EQ(p.GetNumOwnedTattoos(), 0);
    p.DoSpecificPlayerSetup();  // no fixed player in Story
    EXPECT_EQ(p.GetWeaponUses("STORYGUN", 0), 3);
}

// Runs the whole path of a mode switch in one call: the fixed set is built, then the weapon and
// both character models are dressed from it. The managers and the assembler must exist, with their
// databases read, before the switch.
TEST(ProfileGear, ModeSwitchBuildsTheSetAndDressesTheModesCharacters) {
    EquipSim s;
    CP& p = s.profile();
    s.gear("AV", GearType::Clothing, "Chest", 4, 30, 1, "torso_armour");
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    s.pattern("GUN", "P_BASE_A", 1, "gun_red");
    ServeGearElements();
    auto* chars = s.sim().world().create_object("Chars")->add<qs::CustomCharacterManager>();
    auto* weapons = s.sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
    auto* assembler = s.sim().world().create_object("Viewer")->add<qs::CustomCharacterAssembler>();
    s.sim().step();  // the managers read their databases
    qs::DefaultPlayerConfiguration config;
    config.Vest = "AV";
    config.WeaponTag = "GUN";
    names(p, &config);
    LevelManager::Instance()->SetCurrentGameMode(Mode::Arcade);

    p.TriggerModeSwitch();
    EXPECT_TRUE(p.oneTimeInit);
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 0));
    // The pattern's skin is configured under the weapon's in-game model name, so the row's model
    // name, its skin and the element database have to match.
    EXPECT_EQ(weapons->ConfiguredFor("GUN_ingame").at("BaseMesh"), "gun_red");
    // The in-game model is checked only as configured, while the front-end one is also loaded,
    // with the default vest and the mesh of the fixed vest side by side in different categories.
    EXPECT_EQ(chars->ConfiguredFor("IG_Fixed").at("vest"), CP::DefaultVestMeshName);
    EXPECT_EQ(chars->LoadedFor("FE_Fixed").at("vest"), CP::DefaultVestMeshName);
    EXPECT_EQ(chars->LoadedFor("FE_Fixed").at("torso"), "torso_armour");
    EXPECT_GE(assembler->assembleCount, 1);
}

TEST(ProfileGear, PlayerSetUpRecordOwnAndFixed) {
    EquipSim s;
    CP& p = s.profile();
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", true));
    ASSERT_TRUE(p.AcceptBoughtGear("V3", GearType::Clothing, "Chest", 3, 50));
    p.dojoSkills->attackMultiplier = 1.25f;
    p.dojoSkills->defenseMultiplier = 0.5f;
    p.temporaryUpgradeLoadout = {temp(mult(MultiplierToWhat::AttackPower, 2)),
                                 temp(mult(MultiplierToWhat::Defence, 0.8f)),
                                 temp(mult(MultiplierToWhat::PunchPower, 1.5f))};
    // This perk sits in temporaryUpgrades and the others in the loadout, so the record below shows
    // that both lists are read.
    p.temporaryUpgrades.push_back(temp(mod(qs::profile::ModifierToWhat::ExtraLevelTime, 30)));

    qs::PlayerInitializationData own;
    p.FillPlayerInitializationData(own);
    EXPECT_EQ(own.EquippedWeaponTag, "GUN");
    EXPECT_EQ(own.EquippedWeaponName, "GUN_ingame");
    // Dojo skill and perk multiply: 1.25 * 2 gives 2.5 for damage dealt, and 0.5 * 0.8 gives 0.4
    // for damage taken. Punch has just the perk's 1.5, and kick has none and stays at 1.
    EXPECT_FLOAT_EQ(own.DamageMultiplier, 2.5f);
    EXPECT_FLOAT_EQ(own.DamageTakenMultiplier, 0.4f);
    EXPECT_FLOAT_EQ(own.PunchPowerMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(own.KickPowerMultiplier, 1.0f);
    EXPECT_EQ(own.ExtraTimeModifier, 30);
    EXPECT_EQ(own.VestShieldDurability, 3);
    EXPECT_EQ(own.VestShieldHealth, 50);

    qs::DefaultPlayerConfiguration config;
    config.DamageMultiplier = 3;
    config.DamageTakenMultiplier = 0.25f;
    config.PunchPowerMultiplier = 4;
    config.KickPowerMultiplier = 5;
    config.VestShieldHealth = 11;
    config.VestShieldDurability = 2;
    qs::PlayerInitializationData fixed;
    fixed.ExtraTimeModifier = 77;
    // With a configuration passed in, its multipliers take the place of the dojo's and the perks
    // still apply: 3 * 2 gives 6 and 0.25 * 0.8 gives 0.2. Punch and kick are the configuration's
    // alone, so the 1.5 perk has no effect on them.
    p.FillPlayerInitializationData(fixed, config);
    EXPECT_FLOAT_EQ(fixed.DamageMultiplier, 6.0f);
    EXPECT_FLOAT_EQ(fixed.DamageTakenMultiplier, 0.2f);
    EXPECT_FLOAT_EQ(fixed.PunchPowerMultiplier, 4.0f);
    EXPECT_FLOAT_EQ(fixed.KickPowerMultiplier, 5.0f);
    EXPECT_EQ(fixed.VestShieldHealth, 11);
    EXPECT_EQ(fixed.VestShieldDurability, 2);
    // This overload leaves the extra time as the caller set it: 77 stays, although the profile has
    // a perk for 30.
    EXPECT_EQ(fixed.ExtraTimeModifier, 77);
    EXPECT_EQ(fixed.EquippedWeaponTag, "GUN");

    // Through the mode's configuration the punch and kick figures are the profile's.
    names(p, &config);
    LevelManager::Instance()->SetCurrentGameMode(Mode::Arcade);
    qs::PlayerInitializationData viaMode;
    p.FillPlayerInitializationData(viaMode);
    EXPECT_FLOAT_EQ(viaMode.DamageMultiplier, 6.0f);
    // Damage and shield still follow the configuration here, but punch is the perk's 1.5 and not
    // the configured 4.
    EXPECT_FLOAT_EQ(viaMode.PunchPowerMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(viaMode.KickPowerMultiplier, 1.0f);
    EXPECT_EQ(viaMode.VestShieldHealth, 11);
}

// All three items have a mesh in the "body" category, where a later element replaces an earlier
// one. The element left at the end therefore shows the order of dressing.
TEST(ProfileGear, DressingConfiguresClothingThenTattoosThenAccessoriesAndAssembles) {
    EquipSim s;
    CP& p = s.profile();
    names(p);
    s.gear("V", GearType::Clothing, "Chest", 3, 1, 1, "body_vest");
    s.gear("T", GearType::Tattoos, "Arm", 0, 0, 1, "body_ink", 1);
    s.gear("A", GearType::Accessories, "Head", 0, 0, 1, "body_cap");
    ASSERT_TRUE(p.AcceptBoughtGear("V", GearType::Clothing, "Chest", 3, 1));
    ASSERT_TRUE(p.AcceptBoughtTattoo("Arm", "T", 1, {}));
    ASSERT_TRUE(p.AcceptBoughtGear("A", GearType::Accessories, "Head", 0, 0));

    // Without the element managers nothing is dressed and nothing fails.
    p.LoadSavedCustomCharacter();
    p.AssembleCharacter();
    p.UnloadCharacter();

    ServeGearElements();
    auto* chars = s.sim().world().create_object("Chars")->add<qs::CustomCharacterManager>();
    auto* assembler = s.sim().world().create_object("Viewer")->add<qs::CustomCharacterAssembler>();
    s.sim().step();  // the manager reads its database
    p.LoadSavedCustomCharacter();
    EXPECT_EQ(chars->ConfiguredFor("FE_Hero").at("body"), "body_cap");
    EXPECT_EQ(chars->LoadedFor("FE_Hero").at("body"), "body_cap");
    // Loading the saved character dresses the front-end model only. The in-game model gets its
    // elements from AssembleCharacter further down.
    EXPECT_TRUE(chars->ConfiguredFor("IG_Hero").empty());
    EXPECT_EQ(assembler->assembleCount, 1);

    // Without the accessory the tattoo's mesh is the last one configured, which places tattoos
    // after clothing.
    p.equippedAccessories().clear();
    p.LoadSavedCustomCharacter();
    EXPECT_EQ(chars->LoadedFor("FE_Hero").at("body"), "body_ink");
    EXPECT_EQ(assembler->assembleCount, 2);

    // The default vest needs both managers.
    p.AssembleCharacter();
    EXPECT_EQ(chars->ConfiguredFor("FE_Hero").count("vest"), 0u);
    s.sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
    p.AssembleCharacter();
    EXPECT_EQ(chars->ConfiguredFor("FE_Hero").at("vest"), CP::DefaultVestMeshName);
    EXPECT_EQ(chars->ConfiguredFor("IG_Hero").at("vest"), CP::DefaultVestMeshName);

    // A shop shows a new item on the front-end model.
    s.gear("A2", GearType::Accessories, "Head", 0, 0, 1, "hat_cap");
    // A2 has a catalogue row but was not bought, so the item is shown from its row without being
    // owned or worn.
    p.UpdateFrontendCharacterDatabase("A2", GearType::Accessories);
    EXPECT_EQ(chars->LoadedFor("FE_Hero").at("hat"), "hat_cap");
    EXPECT_EQ(assembler->assembleCount, 3);
    p.UnloadCharacter();
    EXPECT_TRUE(chars->LoadedFor("FE_Hero").empty());
}

}  // namespace

// Weapons in the profile: tags, ammunition, cooldowns, taking levels and the figures of a level.
#include <gtest/gtest.h>

#include <climits>

#include "assets/custom_object_manager.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using namespace equip_test;
using qs::profile::ModifierToWhat;

// The name "Weapon" stands for a perk that is not tied to one weapon. The cooldown test below
// shows where such a perk counts and where it does not.
std::shared_ptr<CP::WeaponCooldownUpgrade> cooldown_perk(const std::string& weapon, int seconds) {
    auto c = std::make_shared<CP::WeaponCooldownUpgrade>();
    c->weaponName = weapon;
    c->timeReduction = seconds;
    return c;
}

// Returns the profile's own record, so a test can set usesLeft directly. Throwing on a level that
// is not owned makes a wrong setup fail with a message instead of going through a null pointer.
CP::OwnedWeaponLevel& level_of(CP& p, const std::string& tag, int level) {
    CP::OwnedWeaponLevel* l = p.FindWeaponLevel(tag, level);
    if (!l) throw std::runtime_error("level not owned");
    return *l;
}

TEST(ProfileWeapons, TagsOwnedInOneCaseAndAskedForInAnother) {
    EquipSim s;
    CP& p = s.profile();
    ASSERT_TRUE(p.AcceptWeaponLevel("RPG", 0, "", 4, true));

    // Case matters in some calls and not in others. Ownership of the weapon and its remaining uses
    // are found under "rpg", but the check for a level and the spending of a shot need the exact
    // tag, so the count stays at 4 until "RPG" is spent.
    EXPECT_TRUE(p.IsWeaponOwned("rpg"));
    EXPECT_FALSE(p.IsWeaponUpgradeOwned("rpg", 0));
    EXPECT_TRUE(p.IsWeaponUpgradeOwned("RPG", 0));
    EXPECT_EQ(p.GetWeaponUses("rpg", 0), 4);
    p.DecrementWeaponUses("rpg", 0);
    EXPECT_EQ(p.GetWeaponUses("RPG", 0), 4);
    p.DecrementWeaponUses("RPG", 0);
    EXPECT_EQ(p.GetWeaponUses("RPG", 0), 3);
}

TEST(ProfileWeapons, BoughtAmmunitionIsCappedOrUnlimitedAndAnyMeansTheEquippedLevel) {
    EquipSim s;
    CP& p = s.profile();

    // Nothing equipped: no ammunition counted, none missing, and "ANY" names no weapon.
    EXPECT_EQ(p.GetEquippedWeaponAmmo(), 0);
    EXPECT_TRUE(p.HasEquippedWeaponAmmo());
    EXPECT_FALSE(p.ApplyBoughtAmmo("ANY", 0, 5, 10));

    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", 7, true));
    // The later purchase takes over as the equipped level, which is what "ANY" refers to further
    // down.
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 1, "", 2, true));  // equips level 1
    EXPECT_FALSE(p.ApplyBoughtAmmo("GUN", 3, 5, 10));         // a level not owned

    p.isSaveDirty = false;
    // 7 + 5 would be 12, so the limit of 10 applies. The tag is matched without regard to case
    // here.
    EXPECT_TRUE(p.ApplyBoughtAmmo("gun", 0, 5, 10));
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 10);
    EXPECT_TRUE(p.isSaveDirty);

    // "ANY" resolves to the equipped GUN at level 1, whose 2 shots become 5. The limit of 10 is
    // not reached.
    EXPECT_TRUE(p.ApplyBoughtAmmo("ANY", 1, 3, 10));
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), 5);
    EXPECT_EQ(p.GetEquippedWeaponAmmo(), 5);

    // No extra shots make the level unlimited; an unlimited level takes no more.
    EXPECT_TRUE(p.ApplyBoughtAmmo("GUN", 1, 0, 10));
    // -1 marks unlimited ammunition. The summary for the equipped weapon turns it into INT_MAX, so
    // callers can compare counts without a special case.
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), -1);
    p.isSaveDirty = false;
    EXPECT_FALSE(p.ApplyBoughtAmmo("GUN", 1, 5, 10));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_EQ(p.GetEquippedWeaponAmmo(), INT_MAX);
    EXPECT_TRUE(p.HasEquippedWeaponAmmo());

    // Spending leaves unlimited and empty levels alone.
    p.DecrementWeaponUses("GUN", 1);
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), -1);
    // An empty level can still be equipped. It then reports no ammunition, unlike the case of no
    // weapon at all at the top.
    level_of(p, "GUN", 0).usesLeft = 0;
    p.DecrementWeaponUses("GUN", 0);
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 0);
    ASSERT_TRUE(p.EquipWeapon("GUN", 0));
    EXPECT_FALSE(p.HasEquippedWeaponAmmo());
}

TEST(ProfileWeapons, ShotCooldownTakesPerksOffTheStatsAndIsSaved) {
    EquipSim s;
    CP& p = s.profile();
    // The four figures are fire power, target count, cooldown in seconds and clip size, so this
    // weapon cools down for 10 s.
    s.weapon("GUN", WeaponStats(1, 1, 10, 6));
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", 5, true));

    // Tattoo reload perks: the last one wins, they are not added.
    auto tattoo = wear_tattoo(p, "TAT", 2);
    tattoo->ApplyPerk(timed(mod(ModifierToWhat::WeaponReload, 3), eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0)), 0);
    tattoo->ApplyPerk(timed(mod(ModifierToWhat::WeaponReload, 5), eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0)), 1);
    // The modifier is negative because it is added to the cooldown. Slot 1 wins with 5 over the 3
    // in slot 0, and clearing both brings it back to 0.
    EXPECT_EQ(p.GetWeaponCooldownModifier(), -5);
    tattoo->ClearSlot(0);
    tattoo->ClearSlot(1);
    EXPECT_EQ(p.GetWeaponCooldownModifier(), 0);

    // A temporary perk for any weapon counts, a time-based one only for the equipped tag.
    const eng::DateTime later = eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0);
    // Expected is 4 + 3 = 7: the temporary perk for any weapon and the time-based one for GUN. The
    // time-based 9 for any weapon is left out.
    p.temporaryUpgrades.push_back(temp(cooldown_perk("Weapon", 4)));
    p.timeBasedUpgrades.push_back(timed(cooldown_perk("GUN", 3), later));
    p.timeBasedUpgrades.push_back(timed(cooldown_perk("Weapon", 9), later));
    EXPECT_EQ(p.GetEquippedWeaponCooldownReduction(), 7);

    p.isSaveDirty = false;
    p.m_WeaponUsesThisLevel = 0;
    // One use starts the cooldown at 10 - 7 = 3 s, takes a shot from 5 to 4 and updates the use
    // counters.
    p.UseEquippedWeapon();
    EXPECT_FLOAT_EQ(p.EquippedWeaponCooldownLeft(), 3.0f);
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 4);
    EXPECT_TRUE(p.isSaveDirty);  // a spent shot must survive a quit
    EXPECT_TRUE(p.weaponUsedLastLevel);
    EXPECT_EQ(p.m_WeaponUsesThisLevel, 1);

    // Reductions beyond the cooldown give none; an empty weapon marks nothing.
    p.temporaryUpgrades.push_back(temp(cooldown_perk("GUN", 20)));
    level_of(p, "GUN", 0).usesLeft = 0;
    p.isSaveDirty = false;
    p.UseEquippedWeapon();
    EXPECT_FLOAT_EQ(p.EquippedWeaponCooldownLeft(), 0.0f);
    EXPECT_FALSE(p.isSaveDirty);
}

TEST(ProfileWeapons, TakingLevelsEquipsThemAndEachLevelKeepsItsCooldown) {
    EquipSim s;
    CP& p = s.profile();
    s.weapon("GUN", WeaponStats(1, 1, 10, 6));
    // The catalogue counts levels from 1 and the profile from 0, so this entry describes level
    // index 1.
    s.upgrade("GUN", 2, WeaponStats(2, 1, 8, 9));

    // No number of shots is given in this call, so the level starts with the clip size from the
    // catalogue.
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "P0", true));
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 6);  // a full clip
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 0));
    EXPECT_TRUE(p.IsWeaponPatternEquipped("GUN", 0, "P0"));
    // Taking a level also writes the customisation state to the prefs, without a separate save
    // call.
    EXPECT_FALSE(s.sim().prefs().get_string("CustomisationState").empty());

    // Starts the cooldown of level 0 before level 1 takes its place. The checks further down rely
    // on it still being there.
    p.UseEquippedWeapon();
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 1, "P1", true));
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 1));
    EXPECT_EQ(p.GetWeaponUses("GUN", 1), 9);
    EXPECT_TRUE(p.IsWeaponPatternOwned("GUN", 1, "P1"));
    EXPECT_FALSE(p.IsWeaponPatternOwned("GUN", 0, "P1"));

    // A level owned already changes nothing.
    p.isSaveDirty = false;
    // The refusal covers the whole call: the new pattern is not added and level 0 is not equipped
    // in place of level 1.
    EXPECT_FALSE(p.AcceptWeaponLevel("GUN", 0, "P9", true));
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 1));
    EXPECT_FALSE(p.IsWeaponPatternOwned("GUN", 0, "P9"));
    EXPECT_FALSE(p.isSaveDirty);

    // Level 1 was not fired and is ready. Going back to level 0 shows its full 10 s, since no
    // frame has run since the shot, so switching levels does not get round a cooldown.
    EXPECT_FLOAT_EQ(p.EquippedWeaponCooldownLeft(), 0.0f);
    ASSERT_TRUE(p.EquipWeapon("GUN", 0));
    EXPECT_FLOAT_EQ(p.EquippedWeaponCooldownLeft(), 10.0f);
    EXPECT_TRUE(p.IsWeaponOnCooldown("GUN", 0));
    EXPECT_FALSE(p.IsWeaponOnCooldown("GUN", 1));
    // A failed equip leaves the current choice in place.
    EXPECT_FALSE(p.EquipWeapon("GUN", 4));
    EXPECT_TRUE(p.IsWeaponEquipped("GUN", 0));

    // Every level cools down each frame, equipped or not.
    p.SetWeaponCooldown("GUN", 1, 1);
    // 32 steps of 1/64 s are half a second: 10 becomes 9.5 on the equipped level and 1 becomes 0.5
    // on the other.
    s.sim().steps(32, 1.0 / 64);
    EXPECT_NEAR(p.EquippedWeaponCooldownLeft(), 9.5f, 1e-3);
    EXPECT_NEAR(p.FindWeaponCooldown("GUN", 1)->cooldownRemaining, 0.5f, 1e-3);
    // A whole second is more than the 0.5 s left, so this checks that the cooldown stops at 0 and
    // does not go negative.
    s.sim().steps(64, 1.0 / 64);
    EXPECT_FLOAT_EQ(p.FindWeaponCooldown("GUN", 1)->cooldownRemaining, 0.0f);

    // Patterns and attachments taken after purchase are saved state too.
    p.isSaveDirty = false;
    EXPECT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
    EXPECT_TRUE(p.isSaveDirty);
    p.isSaveDirty = false;
    // Taking something already held returns false and leaves the save flag alone, so it causes no
    // needless save.
    EXPECT_FALSE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
    EXPECT_FALSE(p.AcceptWeaponPattern("GUN", 0, "P0"));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.AcceptWeaponPattern("GUN", 0, "P2"));
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_EQ(p.GetWeaponAttachmentsOwnedCount("GUN", 0), 1);
    // -1 tells a level that is not owned from an owned one without attachments, which would give
    // 0.
    EXPECT_EQ(p.GetWeaponAttachmentsOwnedCount("GUN", 7), -1);
}

TEST(ProfileWeapons, PatternsAndAttachmentsOfALevel) {
    EquipSim s;
    CP& p = s.profile();
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    // The first filling is the clip size of the catalogue entry. A weapon that is not in the
    // catalogue gets 0.
    EXPECT_EQ(p.GetInitialAmmo("GUN", 0), 6);
    EXPECT_EQ(p.GetInitialAmmo("NOPE", 0), 0);
    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "P0", true));
    ASSERT_TRUE(p.AcceptWeaponPattern("GUN", 0, "P1"));
    EXPECT_EQ(p.GetEquippedWeaponPattern("GUN", 0), "P1");  // a new pattern is worn at once

    // Equipping needs the pattern owned at that level, and is saved state.
    p.isSaveDirty = false;
    // P9 is not owned at level 0, and level 2 is not owned at all. Both are refused without
    // marking the profile for saving.
    EXPECT_FALSE(p.EquipWeaponPattern("GUN", 0, "P9"));
    EXPECT_FALSE(p.EquipWeaponPattern("GUN", 2, "P0"));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.EquipWeaponPattern("GUN", 0, "P0"));
    EXPECT_TRUE(p.isSaveDirty);
    EXPECT_EQ(p.GetEquippedWeaponPattern("GUN", 0), "P0");
    EXPECT_TRUE(p.IsWeaponPatternEquipped("GUN", 0, "P0"));
    EXPECT_FALSE(p.IsWeaponPatternEquipped("GUN", 0, "P1"));
    EXPECT_EQ(p.GetEquippedWeaponPattern("GUN", 2), "");

    // Every held attachment counts as equipped; the list handed out is the level's own.
    EXPECT_FALSE(p.EquipWeaponAttachment("GUN", 0, "SCOPE"));
    ASSERT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
    p.isSaveDirty = false;
    // Succeeds because the attachment is held, but changes nothing, so the save flag stays clear.
    EXPECT_TRUE(p.EquipWeaponAttachment("GUN", 0, "SCOPE"));
    EXPECT_FALSE(p.isSaveDirty);
    EXPECT_TRUE(p.IsWeaponAttachmentOwned("GUN", 0, "SCOPE"));
    EXPECT_TRUE(p.IsWeaponAttachmentEquipped("GUN", 0, "SCOPE"));
    // Attachment tags are compared exactly, so "scope" is not found.
    EXPECT_FALSE(p.IsWeaponAttachmentOwned("GUN", 0, "scope"));
    EXPECT_FALSE(p.IsWeaponAttachmentEquipped("GUN", 2, "SCOPE"));
    // The addresses are compared, not the contents: both getters return a reference to the stored
    // list and make no copy. For a level that is not owned the list is empty.
    EXPECT_EQ(&p.GetOwnedAttachments("GUN", 0), &level_of(p, "GUN", 0).ownedAttachments);
    EXPECT_EQ(&p.GetEquippedWeaponAttachments("GUN", 0), &level_of(p, "GUN", 0).ownedAttachments);
    EXPECT_TRUE(p.GetOwnedAttachments("GUN", 2).empty());
}

TEST(ProfileWeapons, FiguresAddAttachmentsAndPerksAndFloorTheCooldown) {
    EquipSim s;
    CP& p = s.profile();
    s.weapon("GUN", WeaponStats(10, 1, 4, 6), "fx_gun");
    s.upgrade("GUN", 2, WeaponStats(20, 2, 4, 8));
    s.upgrade("GUN", 5, WeaponStats(30, 3, 4, 10));
    s.attachment("GUN", "SCOPE", 1, WeaponStats(2, 1, -1, 2), "fx_scope");
    s.attachment("GUN", "BARREL", 1, WeaponStats(0, 0, -10, 0), "");

    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "", true));
    ASSERT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
    auto tattoo = wear_tattoo(p, "TAT", 1);
    tattoo->ApplyPerk(timed(mod(ModifierToWhat::WeaponReload, 2), eng::DateTime::from_ymdhms(2030, 1, 1, 0, 0, 0)), 0);

    // Weapon, attachment and tattoo perk are added up: fire power 10 + 2 = 12, targets 1 + 1 = 2,
    // cooldown 4 - 1 - 2 = 1 and clip 6 + 2 = 8.
    WeaponStats st = p.GetWeaponStats("GUN", 0);
    EXPECT_EQ(st.firePower, 12);
    EXPECT_EQ(st.tagCount, 2);
    EXPECT_EQ(st.cooldownSeconds, 1);
    EXPECT_EQ(st.maxClip, 8);
    EXPECT_EQ(p.GetWeaponDamage("GUN", 0), 12);
    EXPECT_EQ(p.GetTargetCount("GUN", 0), 2);
    EXPECT_EQ(p.GetCooldownAmount("GUN", 0), 1);

    // The equipped figures carry the ammunition pool on the clip; the base figures nothing.
    p.temporaryUpgradeLoadout.push_back(temp(mod(ModifierToWhat::AmmoPool, 3)));
    // The pool perk adds 3 to the clip of 8, but only in the figures for the equipped weapon. The
    // base figures keep the catalogue's 6, without the attachment.
    EXPECT_EQ(p.GetEquippedWeaponStats().maxClip, 8 + 3 + 0);
    EXPECT_EQ(p.GetEquippedWeaponBaseStats().maxClip, 6);

    ASSERT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "BARREL"));
    // The sum is now 4 - 1 - 10 - 2 = -9, which is raised to 0 in all three getters.
    EXPECT_EQ(p.GetWeaponStats("GUN", 0).cooldownSeconds, 0);
    EXPECT_EQ(p.GetEquippedWeaponStats().cooldownSeconds, 0);
    EXPECT_EQ(p.GetCooldownAmount("GUN", 0), 0);
    // The weapon's own table comes first, then those of the attachments. BARREL has an empty name
    // and is left out.
    EXPECT_EQ((std::vector<std::string>{"fx_gun", "fx_scope"}), p.GetEquippedWeaponEffectsTableNames());

    // Unknown weapons give zeros.
    EXPECT_EQ(p.GetWeaponDamage("NOPE", 0), 0);
    EXPECT_EQ(p.GetCooldownAmount("NOPE", 0), 0);

    // The designer's level number of the equipped level.
    const struct {
        int index;
        int configLevel;
    } levels[] = {{0, 1}, {1, 2}, {2, 5}, {3, 3}, {4, 1}, {-1, 1}};
    for (const auto& c : levels) {
        p.equippedWeapon().level = c.index;
        EXPECT_EQ(p.GetEquippedWeaponConfigLevel(), c.configLevel) << "index " << c.index;
    }

    // No weapon type: neutral answers.
    p.equippedWeapon().Clear();
    EXPECT_EQ(p.GetEquippedWeaponConfigLevel(), 1);
    EXPECT_EQ(p.GetEquippedInGameWeaponName(), "");
    EXPECT_EQ(p.GetEquippedWeaponLocalisationKey(), "");
    EXPECT_EQ(p.GetEquippedWeaponPurchseAudio(true), "");
    EXPECT_EQ(p.GetEquippedInGameWeaponCount(), 0);
    EXPECT_EQ(p.GetEquippedWeaponBaseStats().firePower, 0);
    EXPECT_TRUE(p.GetEquippedWeaponEffectsTableNames().empty());
}

TEST(ProfileWeapons, ClipCheckAndTheInGameWeaponModel) {
    EquipSim s;
    CP& p = s.profile();
    s.weapon("GUN", WeaponStats(1, 1, 1, 6));
    s.pattern("GUN", "P0", 1, "gun_skin_red");
    s.attachment("GUN", "SCOPE", 1, WeaponStats(0, 0, 0, 2), "", "gun_mount_scope");
    element_db_test::ElementDatabase(
        {}, {{"GUN_ingame", "BaseMesh", "gun_skin_red"}, {"GUN_ingame", "mount", "gun_mount_scope"}})
        .Serve();
    // The element database has to be served before this object takes its first step, because the
    // manager reads it then.
    auto* manager = s.sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
    s.sim().step();  // the manager reads its database

    ASSERT_TRUE(p.AcceptWeaponLevel("GUN", 0, "P0", 50, true));
    ASSERT_TRUE(p.AcceptWeaponAttachment("GUN", 0, "SCOPE"));
    ASSERT_TRUE(p.AcceptWeaponLevel("OTHER", 0, "", -1, true));
    // Taking OTHER has just equipped it, so GUN must be put back before the model is configured.
    ASSERT_TRUE(p.EquipWeapon("GUN", 0));
    p.temporaryUpgradeLoadout.push_back(temp(mod(ModifierToWhat::AmmoPool, 1)));
    p.SanityCheckAmmo();
    // The 50 stored shots are cut to what the weapon can hold: clip 6, attachment 2 and pool perk
    // 1 make 9. The unlimited level of OTHER is left at -1.
    EXPECT_EQ(p.GetWeaponUses("GUN", 0), 6 + 2 + 1);
    EXPECT_EQ(p.GetWeaponUses("OTHER", 0), -1);

    p.ConfigureInGameWeapon();
    const std::string name = p.GetEquippedInGameWeaponName();
    ASSERT_EQ(name, "GUN_ingame");
    const auto& configured = manager->ConfiguredFor(name);
    // One entry comes from the worn pattern and one from the attachment, each stored under the
    // element name that the database gives for it.
    ASSERT_EQ(configured.size(), 2u);
    EXPECT_EQ(configured.at("BaseMesh"), "gun_skin_red");
    EXPECT_EQ(configured.at("mount"), "gun_mount_scope");

    // A pattern the catalogue lacks leaves the model cleared.
    ASSERT_TRUE(p.AcceptWeaponPattern("GUN", 0, "P_GONE"));
    p.ConfigureInGameWeapon();
    EXPECT_TRUE(manager->ConfiguredFor(name).empty());
}

}  // namespace

// The message graphs' questions about what the player owns, over the shared test catalogue: gear
// counts, whole collections, weapon categories and their attachments.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>

#include "messaging/nodes/igm_condition_assets.hpp"
#include "tests/messaging/igm_catalogue_fixture.hpp"

namespace igm_possessions_test {

using SkillType = qs::catalogue::DojoSkillData::SkillType;

// Each test owns things through the fixture's game, then puts the same question to a condition
// node again as ownership grows. The nodes are given a null owner and no reference to game, so
// their answers come from the state the simulator sets up around them. Steps inside a test build
// on one another: an expectation depends on the purchases above it, and moving a line changes what
// later lines mean. The last test first brings its eight conditions to true and then takes the
// customisation centre away, which ties the false answers to that one change.
class IGMPossessions : public ::testing::Test {
public:
    // Held by value, so the test framework builds a new one with each test's fixture and nothing
    // bought in one test reaches the next.
    igm_catalogue_test::CatalogueSim game;
};

TEST_F(IGMPossessions, AnyTattooOrVestNeedsTwoOwnedAndAllNeedsEveryOne) {
    const qs::IGM_HasAnyTattoo anyTattoo;
    const qs::IGM_HasAnyVest anyVest;
    const qs::IGM_HasAllTattoos allTattoos;
    const qs::IGM_HasAllVests allVests;
    EXPECT_FALSE(anyTattoo.Evaluate(nullptr));
    EXPECT_FALSE(allTattoos.Evaluate(nullptr));

    game.OwnTattoo("T3");
    game.OwnVest("V100");
    EXPECT_FALSE(anyTattoo.Evaluate(nullptr)) << "one tattoo is not enough";
    EXPECT_FALSE(anyVest.Evaluate(nullptr)) << "one vest is not enough";
    // The second item of each kind crosses the threshold of two. V100 and V50G together also
    // complete the vests, while two of the four tattoos remain.
    game.OwnTattoo("T4");
    game.OwnVest("V50G");
    EXPECT_TRUE(anyTattoo.Evaluate(nullptr));
    EXPECT_TRUE(anyVest.Evaluate(nullptr));
    EXPECT_TRUE(allVests.Evaluate(nullptr));
    EXPECT_FALSE(allTattoos.Evaluate(nullptr)) << "T5 and the hidden T6 are still to buy";
    game.OwnTattoo("T5");
    game.OwnTattoo("T6");
    EXPECT_TRUE(allTattoos.Evaluate(nullptr));

    // Both lists go: the owned tattoos, so that earlier purchases cannot explain the answer, and
    // the catalogue's types, so that there is nothing left to own.
    game.profile().ownedTattoos().clear();
    game.cat().allTattooItemTypes.clear();
    EXPECT_TRUE(allTattoos.Evaluate(nullptr)) << "an empty list is all owned";
}

TEST_F(IGMPossessions, WeaponOwnershipEquipmentAmmoVestChargesAndPerks) {
    qs::IGM_IsWeaponOwned owned;
    owned.weaponUniqueTag = "Pistol";
    // The level is an index: 0 is the base weapon and 1 its first upgrade.
    owned.weaponLevel = 1;
    const qs::IGM_IsAnyWeaponOwned anyWeapon;
    const qs::IGM_HasAmmoForEquippedWeapon ammo;
    const qs::IGM_HasVestChargesRemaining charges;
    const qs::IGM_HasAnyPerk anyPerk;

    EXPECT_FALSE(anyWeapon.Evaluate(nullptr));
    EXPECT_TRUE(ammo.Evaluate(nullptr)) << "no weapon needs no ammo";
    EXPECT_FALSE(owned.Evaluate(nullptr));
    game.Own("Pistol", 1);
    EXPECT_TRUE(owned.Evaluate(nullptr));
    EXPECT_TRUE(anyWeapon.Evaluate(nullptr));
    // Ownership is matched on the exact index. Owning index 1 does not imply index 0, so this must
    // stay false with the upgrade in hand.
    owned.weaponLevel = 0;
    EXPECT_FALSE(owned.Evaluate(nullptr)) << "upgrade 1 alone does not own the base";

    EXPECT_FALSE(charges.Evaluate(nullptr));
    game.OwnVest("V100");  // bought with one charge and worn
    EXPECT_EQ(game.profile().GetEquippedVestDurability(), 1);
    EXPECT_TRUE(charges.Evaluate(nullptr));

    EXPECT_FALSE(anyPerk.Evaluate(nullptr));
    equip_test::Perk p150{qs::catalogue::ConsumedEffect::Multipler_XP, &game.Perk("P150")};
    // Asserted because a refused purchase would otherwise show up as a wrong answer from the perk
    // condition below.
    ASSERT_TRUE(game.profile().AcceptBoughtConsumable(p150.effect, p150.type));
    EXPECT_TRUE(anyPerk.Evaluate(nullptr)) << game.profile().GetPermanentBuffs().size();
}

TEST_F(IGMPossessions, AllPermanentPerksSkipsStaminaGroupsAndAsksTheProfile) {
    const qs::IGM_HasAllPermanentPerks all;
    EXPECT_FALSE(all.Evaluate(nullptr));
    // Bought once, a permanent perk cannot be bought again; the Stamina group is never asked.
    for (const auto& group : game.cat().FindAllPermanentConsumables()) {
        // Stamina perks stay unbought here, and the condition must still turn true afterwards.
        // That is what proves it passes over the group.
        if (group->effect == qs::catalogue::ConsumedEffect::Stamina) continue;
        for (const auto& perk : group->consumables) game.profile().AcceptBoughtConsumable(group->effect, perk.get());
    }
    EXPECT_TRUE(all.Evaluate(nullptr));
}

TEST_F(IGMPossessions, DojoMaxedFollowsTheMediator) {
    qs::IGM_HasAllUpgrades c;
    c.skillType = SkillType::Defense;
    // A price of -1 means there is no next step for sale in that currency. Coins at 100 with gold
    // at -1 still leave one way to buy, so the skill is not maxed until both are -1.
    game.dojo->nextDefenseIncreaseCoin = 100;
    game.dojo->nextDefenseIncreaseGold = -1;
    EXPECT_FALSE(c.Evaluate(nullptr));
    game.dojo->nextDefenseIncreaseCoin = -1;
    EXPECT_TRUE(c.Evaluate(nullptr));
    // Defense is still maxed at this point. An attack price of 5 coins has to turn the answer
    // false, so each skill is judged by its own prices.
    c.skillType = SkillType::Attack;
    game.dojo->nextAttackIncreaseCoin = 5;
    EXPECT_FALSE(c.Evaluate(nullptr));
}

TEST_F(IGMPossessions, AllWeaponsInCategoryNeedsEveryIndexFromTheBaseToTheLastUpgrade) {
    qs::IGM_HasAllWeaponsInCategory c;
    c.weaponCategory = "pistol";  // looked up without regard to case
    game.Own("Pistol", 0);
    // Owning indices 0 and 2 leaves a gap at 1, which shows that having the last upgrade is not
    // enough.
    game.Own("Pistol", 2);
    EXPECT_FALSE(c.Evaluate(nullptr)) << "upgrade 1 missing";
    game.Own("Pistol", 1);
    EXPECT_TRUE(c.Evaluate(nullptr));
    c.weaponCategory = "Shotgun";
    EXPECT_FALSE(c.Evaluate(nullptr));
    // A category the catalogue lacks answers false, unlike the empty tattoo list, which counts as
    // all owned.
    c.weaponCategory = "Cannon";
    EXPECT_FALSE(c.Evaluate(nullptr)) << "no such weapon";
}

TEST_F(IGMPossessions, CategoryHighestComparesTheLadderOfOwnedTypesExactly) {
    qs::IGM_IsWeaponCategoryHighest c;
    struct Row {
        const char* category;
        bool truth;
    };
    c.weaponCategory = "Pistol";
    EXPECT_TRUE(c.Evaluate(nullptr)) << "nothing owned";
    game.Own("Shotgun", 1);
    // With a Shotgun owned, RPG passes although no RPG is owned, so the category itself need not
    // be in the player's hands. Pistol fails because the Shotgun outranks it. The lower-case
    // "shotgun" fails where "Shotgun" passes, so case matters here, unlike in the all-weapons
    // condition.
    for (const Row r :
         {Row{"Pistol", false}, Row{"Shotgun", true}, Row{"RPG", true}, Row{"shotgun", false}, Row{"SMG", false}}) {
        c.weaponCategory = r.category;
        EXPECT_EQ(c.Evaluate(nullptr), r.truth) << r.category;
    }
}

TEST_F(IGMPossessions, EquippedWeaponIsFullyUpgradedWhenItsLevelsAttachmentsAreOwned) {
    const qs::IGM_IsEquippedWeaponFullyUpgraded c;
    EXPECT_FALSE(c.Evaluate(nullptr)) << "no weapon equipped";

    game.Own("Shotgun", 0);
    EXPECT_TRUE(c.Evaluate(nullptr)) << "the Shotgun has no attachments";

    // Own also equips: the weapon owned last is the one this condition looks at, so the answer
    // moves from the Shotgun to the Pistol.
    game.Own("Pistol", 0);
    EXPECT_FALSE(c.Evaluate(nullptr)) << "SIGHT not owned";
    game.OwnAttachment("Pistol", 0, "SIGHT");
    EXPECT_TRUE(c.Evaluate(nullptr));

    game.Own("Pistol", 1);  // configuration level 2: GRIP at index 1
    EXPECT_FALSE(c.Evaluate(nullptr));
    game.OwnAttachment("Pistol", 1, "GRIP");
    EXPECT_TRUE(c.Evaluate(nullptr));

    // A designer level number at the bottom of int: its index, one below, is owned by no level.
    game.Weapon("Pistol").upgrades[0]->level = INT_MIN;
    // Subtracting one from INT_MIN overflows a plain int, which is undefined in C++. The answer
    // has to be a clean false, not the result of a wrapped index.
    EXPECT_FALSE(c.Evaluate(nullptr));
}

TEST_F(IGMPossessions, HighestOwnedLevelOfACategoryDecidesWhichAttachmentsCount) {
    qs::IGM_IsHighestWeaponInCategoryFullyUpgraded c;
    c.weaponCategory = "Pistol";
    EXPECT_TRUE(c.Evaluate(nullptr)) << "nothing of the category owned";
    game.Own("Pistol", 0);
    EXPECT_FALSE(c.Evaluate(nullptr)) << "SIGHT at the base";
    // Raising the highest owned level changes which attachments are asked for. SIGHT was never
    // bought, yet buying GRIP alone is enough two lines below.
    game.Own("Pistol", 1);
    EXPECT_FALSE(c.Evaluate(nullptr)) << "upgrade 1 is now the highest: GRIP";
    game.OwnAttachment("Pistol", 1, "GRIP");
    EXPECT_TRUE(c.Evaluate(nullptr)) << "SIGHT no longer counts";
    game.Own("Pistol", 2);
    EXPECT_TRUE(c.Evaluate(nullptr)) << "upgrade 2 has no attachments";

    c.weaponCategory = "Shotgun";
    EXPECT_TRUE(c.Evaluate(nullptr));
    game.Weapon("Shotgun").upgrades[0]->level = INT_MIN;
    game.Own("Shotgun", 1);
    EXPECT_TRUE(c.Evaluate(nullptr)) << "an upgrade numbered INT_MIN matches no owned index";
    c.weaponCategory = "Cannon";
    EXPECT_FALSE(c.Evaluate(nullptr)) << "no such weapon";
}

TEST_F(IGMPossessions, CentreMembersAreFalseWithoutTheCentre) {
    // From here to the prices, the setup satisfies all eight conditions at once. If one were false
    // beforehand, its false answer after the removal would prove nothing.
    for (const char* tattoo : {"T3", "T4", "T5", "T6"}) game.OwnTattoo(tattoo);
    game.OwnVest("V100");
    game.OwnVest("V50G");
    game.Own("Shotgun", 0);
    // Index 1 is the Shotgun's last level, so this completes the category and also leaves the
    // Shotgun equipped.
    game.Own("Shotgun", 1);
    for (const auto& group : game.cat().FindAllPermanentConsumables())
        for (const auto& perk : group->consumables) game.profile().AcceptBoughtConsumable(group->effect, perk.get());
    // Attack's two prices are closed and defense's are not touched. maxed keeps its default
    // skillType, so a change to that default may need the other pair closed here.
    game.dojo->nextAttackIncreaseCoin = game.dojo->nextAttackIncreaseGold = -1;
    qs::IGM_IsWeaponCategoryHighest highest;
    highest.weaponCategory = "Shotgun";
    qs::IGM_IsHighestWeaponInCategoryFullyUpgraded highestFull;
    highestFull.weaponCategory = "Shotgun";
    qs::IGM_HasAllWeaponsInCategory allShotguns;
    allShotguns.weaponCategory = "Shotgun";
    const qs::IGM_HasAllTattoos allTattoos;
    const qs::IGM_HasAllVests allVests;
    const qs::IGM_HasAllPermanentPerks allPerks;
    const qs::IGM_IsEquippedWeaponFullyUpgraded equippedFull;
    const qs::IGM_HasAllUpgrades maxed;
    // The pairs point at the local conditions above, and the names identify a failing one in the
    // output.
    const std::pair<const char*, const qs::IGMConditionEvent*> members[] = {{"category highest", &highest},
                                                                            {"highest fully upgraded", &highestFull},
                                                                            {"all shotguns", &allShotguns},
                                                                            {"all tattoos", &allTattoos},
                                                                            {"all vests", &allVests},
                                                                            {"all perks", &allPerks},
                                                                            {"equipped fully upgraded", &equippedFull},
                                                                            {"all upgrades", &maxed}};
    for (const auto& [name, m] : members) EXPECT_TRUE(m->Evaluate(nullptr)) << name;
    // Must come after the first pass, since the conditions can no longer be shown true once the
    // centre is gone.
    game.RemoveCentre();
    for (const auto& [name, m] : members) EXPECT_FALSE(m->Evaluate(nullptr)) << name;
}

}  // namespace igm_possessions_test

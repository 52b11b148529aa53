// The message conditions: what the factory makes of a name and a trigger text, how floors count
// and downtime runs, and each class's question over a small profile, catalogue and shops.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "catalogue/rows.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "messaging/legacy/igm_conditions.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace igm_condition_test {

using qs::IGMCondition;
using TP = IGMCondition::TriggerPoint;

// Each row is built with the same priority 3, frequency 2 and downtime 1, so one loop can check
// both the parsing of the name and the copying of the plain arguments.
TEST(IGMConditionFactory, NamesAndTriggerTextsMakeTheirConditionsOrNone) {
    struct Row {
        const char* name;
        const char* trigger;
        const char* saveName;  // nullptr: none is made
        const char* extraId;
    };
    // Names match in any case, but trigger texts do not: "always_pass" works while "gears_entry"
    // gives none. A third part without its F reads as floor -1, which is accepted with SUCCESS and
    // refused with FAILURE. Numbers may carry a sign, so D+7 becomes 7 and T-2 stays -2; a missing
    // number or one too large for an int gives none. Words after the result are ignored, as in the
    // row ending in "_extra".
    const Row rows[] = {
        {"always_pass", "FLOOR_COMPLETE", "IGMAlwaysPass", ""},
        {"ALWAYS_PASS", "gears_entry", nullptr, ""},
        {"ALWAYS_PASS", "SHOP_EXIT", "IGMAlwaysPass", ""},
        {"CHAIN", "FLOOR_COMPLETE", nullptr, ""},
        {"FLOOR_COMPLETE_D1_T2_F3_SUCCESS", "FLOOR_COMPLETE", "IGMFloorComplete", "D1T2F3True"},
        {"FLOOR_COMPLETE_D1_T2_X3_SUCCESS", "FLOOR_COMPLETE", "IGMFloorComplete", "D1T2F-1True"},
        {"FLOOR_COMPLETE_D1_T2_X3_FAILURE", "FLOOR_COMPLETE", nullptr, ""},
        {"floor_complete_d4_t5_f6_failure_extra", "FLOOR_COMPLETE", "IGMFloorComplete", "D4T5F6False"},
        {"FLOOR_COMPLETE_D1_T2_F3", "FLOOR_COMPLETE", nullptr, ""},
        {"FLOOR_COMPLETE_D99999999999_T1_F1_SUCCESS", "FLOOR_COMPLETE", nullptr, ""},
        {"FLOOR_COMPLETE_D+7_T-2_F3_SUCCESS", "FLOOR_COMPLETE", "IGMFloorComplete", "D7T-2F3True"},
        {"FLOOR_COMPLETE_D_T1_F1_SUCCESS", "FLOOR_COMPLETE", nullptr, ""},
        {"TOWER_ENTRY_D3_T4", "TOWER_ENTRY", "IGMTowerEntry", "D3T4"},
        {"TOWER_ENTRY_D3", "TOWER_ENTRY", nullptr, ""},
        {"TOWER_LOCK_D1_T2_HAS_SHOTGUN", "TOWER_ENTRY", "IGMTowerLockWeapon", "D1T2SHOTGUN"},
        {"TOWER_LOCK_D2_T1_HAS_LVL3_DEFENCE", "TOWER_ENTRY", "IGMTowerLockSkill", "D2T1L3Defense"},
        {"TOWER_LOCK_D2_T1_HAS_LVL3_ATTACK", "TOWER_ENTRY", "IGMTowerLockSkill", "D2T1L3Attack"},
        {"TOWER_LOCK_D2_T1_HAS_LVL3", "TOWER_ENTRY", nullptr, ""},
        {"TOWER_LOCK_D2_T1_HAS_LVLX_ATTACK", "TOWER_ENTRY", nullptr, ""},
        {"TOWER_LOCK_D2_T1_OWNS_PISTOL", "TOWER_ENTRY", nullptr, ""},
        {"CAN_BUY_ATTACHMENTFORCURRENTWEAPON", "WEAPONS_ENTRY", "IGMCanBuyAttachmentForCurrentWeapon", ""},
        {"OUT_OF_STAMINA", "PURCHASED_POWER", "IGMOutOfStamina", ""},
        {"COMPLETE_DISTRICT1", "FLOOR_COMPLETE", nullptr, ""},
        {"NO_SUCH_THING", "FLOOR_COMPLETE", nullptr, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " at " + row.trigger);
        auto condition = IGMCondition::Factory(row.name, 3, 2, 1, false, row.trigger);
        // A row without a save name expects no condition at all, so there is nothing further to
        // read from it.
        if (!row.saveName) {
            EXPECT_EQ(condition, nullptr);
            continue;
        }
        // The checks below dereference the pointer. A failed ASSERT leaves the whole test, so the
        // rows after it are not tried.
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->GetSaveName(), row.saveName);
        EXPECT_EQ(condition->GetExtraID(), row.extraId);
        // This compares two results of the same text conversion, so it shows only that the factory
        // stores what the conversion gives. The fixed values are pinned at the end of the test.
        EXPECT_EQ(condition->MyTriggerPoint, IGMCondition::TriggerPointFromText(row.trigger));
        EXPECT_EQ(condition->EventPriority, 3);
        EXPECT_EQ(condition->FloorFrequency, 2);
        EXPECT_EQ(condition->FloorDowntime, 1);
        // The fifth factory argument says whether the condition may fire repeatedly, and the field
        // holds the opposite: false passed in gives true here.
        EXPECT_TRUE(condition->FiresOnceOnly);
    }
    // The extra id is only text, so the casts below reach the numbers that the class really
    // stores. This one is made with the repeat argument true, the other side of the inversion
    // checked above.
    auto floor = IGMCondition::Factory("FLOOR_COMPLETE_D1_T2_F3_SUCCESS", 0, 0, 0, true, "FLOOR_COMPLETE");
    auto* fc = dynamic_cast<qs::IGMFloorComplete*>(floor.get());
    ASSERT_NE(fc, nullptr);
    EXPECT_EQ(fc->myDistrictID, 1);
    EXPECT_EQ(fc->myTowerID, 2);
    EXPECT_EQ(fc->myFloorID, 3);
    EXPECT_TRUE(fc->myResult);
    EXPECT_FALSE(fc->FiresOnceOnly);
    auto lock = IGMCondition::Factory("TOWER_LOCK_D2_T1_HAS_LVL3_DEFENCE", 0, 0, 0, true, "TOWER_ENTRY");
    auto* skill = dynamic_cast<qs::IGMTowerLockSkill*>(lock.get());
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->myRequiredLevel, 3);
    // The authored spelling is DEFENCE, while the enum value and the extra id use Defense.
    EXPECT_EQ(skill->mySkill, qs::IGMTowerLockSkill::SkillType::Defense);
    EXPECT_EQ(IGMCondition::TriggerPointFromText("SHOP_EXIT"), TP::ShopExit);
    // A text that names no trigger point gives Invalid rather than an error.
    EXPECT_EQ(IGMCondition::TriggerPointFromText("ENDLESS_COMPLETE"), TP::Invalid);
}

// A floor-counted condition whose answer the test sets.
struct Switch : qs::IGMFloorTestCondition {
    // Read again at each floor completion, so a test sets it before calling OnFloorComplete.
    bool answer = false;
    bool Test() const override { return answer; }
    std::string_view GetSaveName() const override { return "Switch"; }
};

// Drives the counters by hand with frequency and downtime both 2, so that neither limit is met by
// a single floor.
TEST(IGMConditionCounters, FrequencyNeedsFloorsInARowAndDowntimeRunsOnFloors) {
    Switch c;
    c.FloorFrequency = 2;
    c.FloorDowntime = 2;
    // The count goes 1, 0, 1 over these floors and never reaches the required 2. If false floors
    // merely added nothing, the third floor would already make the condition true.
    const bool floors[] = {true, false, true};
    for (bool v : floors) {
        c.answer = v;
        c.OnFloorComplete();
        EXPECT_FALSE(c.IsTrue()) << "a false floor between restarts the count";
    }
    // The answer is still true from the last pass of the loop, so this floor takes the count from
    // 1 to 2.
    c.OnFloorComplete();
    EXPECT_TRUE(c.IsTrue()) << "second true floor in a row";
    // Firing starts the downtime of 2. The next completion leaves 1 and the condition stays false;
    // the one after leaves 0 and it may be true again.
    c.OnFiring();
    EXPECT_TRUE(c.HasFired());
    c.OnFloorComplete();
    EXPECT_FALSE(c.IsTrue()) << "one floor of downtime left";
    c.OnFloorComplete();
    EXPECT_TRUE(c.IsTrue()) << "the second floor completion after firing";
    // The condition has already fired, so setting this blocks it at once, although the line before
    // found it true with the same counts.
    c.FiresOnceOnly = true;
    EXPECT_FALSE(c.IsTrue());

    Switch restored;
    // The third argument restores the count of true floors. Adding one to INT_MAX would overflow a
    // signed int, so the count has to stop there; a wrapped negative count would fall below any
    // frequency.
    restored.Load(false, 0, INT_MAX);
    restored.answer = true;
    restored.OnFloorComplete();
    EXPECT_EQ(restored.GetFloorsSetTrue(), INT_MAX) << "a restored count at the top stays there";
    EXPECT_TRUE(restored.IsTrue());

    // A class that answers only menu passes loses its count at every floor.
    auto discount = IGMCondition::Factory("HAS_DISCOUNT_GEAR", 0, 0, 0, true, "MAINMENU_ENTRY");
    // The count of 5 and the true flag are planted so that the 0 and false below prove a reset and
    // not just the starting state.
    discount->Load(false, 0, 5);
    discount->conditionIsTrue = true;
    discount->OnFloorComplete();
    EXPECT_EQ(discount->GetFloorsSetTrue(), 0);
    EXPECT_FALSE(discount->conditionIsTrue);
}

// Runs conditions against a live simulated shop. The mediators are added by hand to one
// "CustomisationCentral" object, and each test changes their fields directly before sending a
// notification.
class IGMConditionClasses : public ::testing::Test {
public:
    void SetUp() override {
        central = shop.sim().world().create_object("CustomisationCentral");
        reward = central->add<qs::FrontendRewardMediator>();
        gears = central->add<qs::FrontendGearMediator>();
        dojo = central->add<qs::FrontendDojoMediator>();
        // One step lets the new components come up before a test uses them. The wallet is emptied
        // afterwards, so a test that needs money has to say how much.
        shop.sim().step();
        wallet(0, 0);
    }
    void wallet(int coins, int gold) {
        shop.profile().currentCoins = coins;
        shop.profile().currentGold = gold;
    }
    // Tattoos differ only in tag, tier and coin price; part and gold price are fixed, so the coins
    // in the wallet decide what is affordable.
    void tattoo(const std::string& tag, int tier, int coins) {
        qs::catalogue::GearItemRow r;
        r.itemTag = tag;
        r.gearType = qs::GearType::Tattoos;
        r.partTag = "Arm";
        r.coinPrice = coins;
        r.goldPrice = -1;
        r.vanityTier = tier;
        shop.cat().AddGearItem(r);
    }
    // The truth a notification leaves.
    static bool AtFloor(IGMCondition& c) {
        // Reads the raw flag instead of IsTrue, which keeps floor counts, downtime and the
        // fire-once rule out of the tests of each class's own question.
        c.OnFloorComplete();
        return c.conditionIsTrue;
    }
    // Callers dereference the result straight away, so the name has to be one the factory accepts.
    static std::unique_ptr<IGMCondition> Make(const char* name) {
        return IGMCondition::Factory(name, 0, 0, 0, true, "FLOOR_COMPLETE");
    }

    // Holds the world in which the objects below live. Those pointers do not own anything and are
    // valid only as long as the world keeps their targets.
    equip_test::EquipSim shop;
    eng::Object* central = nullptr;
    qs::FrontendRewardMediator* reward = nullptr;
    qs::FrontendGearMediator* gears = nullptr;
    qs::FrontendDojoMediator* dojo = nullptr;
};

// With 150 coins, T3, T4 and T5 are within reach and T6 at 5000 is not. Price and tier may be met
// by different tattoos: once T3 and T5 are owned, T4 meets the price and T6 the tier. Owning T6
// leaves no unowned tattoo above the highest owned tier, so the answer turns false.
TEST_F(IGMConditionClasses, TattoosCountWhenAnUnownedOneIsAffordableAndOfAHigherTier) {
    tattoo("T3", 3, 10);
    tattoo("T4", 4, 100);
    tattoo("T5", 5, 10);
    tattoo("T6", 6, 5000);
    auto c = Make("CAN_BUY_TATTOO");
    wallet(150, 0);
    EXPECT_TRUE(AtFloor(*c)) << "nothing owned";
    equip_test::wear_tattoo(shop.profile(), "T3", 1);
    equip_test::wear_tattoo(shop.profile(), "T5", 1);
    EXPECT_TRUE(AtFloor(*c)) << "T4 affordable, T6 above T5";
    equip_test::wear_tattoo(shop.profile(), "T6", 1);
    EXPECT_FALSE(AtFloor(*c)) << "T4 is affordable but below the owned T6";
}

TEST_F(IGMConditionClasses, TowerLockSkillPassesUntilTheRequiredLevelIsFull) {
    auto made = IGMCondition::Factory("TOWER_LOCK_D1_T2_HAS_LVL2_ATTACK", 0, 0, 0, true, "TOWER_ENTRY");
    auto* lock = dynamic_cast<qs::IGMTowerLockSkill*>(made.get());
    ASSERT_NE(lock, nullptr);
    struct Row {
        int level, part, district;
        bool truth;
    };
    // The lock asks for attack level 2 in district 1, tower 2. Part 9 of level 2 is not yet full
    // and part 10 is; a full level 1 is still too low, and level 3 is enough even at part 0. The
    // last row lacks the skill too, but its district 4 is not the lock's, so the answer is false.
    const Row rows[] = {{2, 9, 1, true}, {2, 10, 1, false}, {1, 10, 1, true}, {3, 0, 1, false}, {1, 0, 4, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.level << "/" << r.part << " in district " << r.district);
        shop.profile().dojoSkills->attackLevel = r.level;
        shop.profile().dojoSkills->attackPart = r.part;
        lock->OnTowerEntry(r.district, 2);
        EXPECT_EQ(lock->conditionIsTrue, r.truth);
    }
    // A value outside the known skills has no level to compare, and the lock then counts the skill
    // as lacking.
    lock->mySkill = qs::IGMTowerLockSkill::SkillType(7);
    lock->OnTowerEntry(1, 2);
    EXPECT_TRUE(lock->conditionIsTrue) << "a skill the profile cannot report";
}

TEST_F(IGMConditionClasses, AttachmentsCountOnlyAtAPriceAboveZeroAndAtAKnownLevel) {
    shop.weapon("GUN", {});
    shop.attachment("GUN", "FREE", 1, {});
    ASSERT_TRUE(shop.profile().AcceptWeaponLevel("GUN", 0, "", false));
    ASSERT_EQ(shop.profile().GetEquippedWeaponTag(), "GUN");
    auto c = Make("CAN_BUY_ATTACHMENTFORCURRENTWEAPON");
    wallet(10000, 10000);
    // The wallet could pay anything here, so the false answer comes from the price of 0 and not
    // from a lack of money.
    EXPECT_FALSE(AtFloor(*c)) << "priced 0 only";
    shop.attachment("GUN", "SCOPE", 1, {});
    // The price is written into the newest attachment of the first weapon type, which is SCOPE on
    // GUN because nothing else was added after it.
    shop.cat().allWeaponTypes[0]->attachments.back()->coinPrice = 50;
    EXPECT_TRUE(AtFloor(*c));
    EXPECT_EQ(c->GetFloorsSetTrue(), 0) << "its floor notification counts nothing";
    // One index lies below the first level and one past the last. Both must give false without
    // reading a level that does not exist, even though SCOPE is still affordable.
    for (int index : {-1, 5}) {
        shop.profile().equippedWeapon().level = index;
        EXPECT_FALSE(AtFloor(*c)) << "level index " << index;
    }
}

TEST_F(IGMConditionClasses, NotificationsSetTheTruthOfTheirOwnClassesOnly) {
    auto discount = IGMCondition::Factory("HAS_DISCOUNT_GEAR", 0, 0, 0, true, "GEARS_ENTRY");
    // A default entry is enough, since the condition asks only whether there are discounts.
    gears->discounts.emplace_back();
    // The trigger point does not choose which notification a class answers: this class sets its
    // truth at the main menu and ignores the gears entry.
    discount->OnGearsMenuEntry();
    EXPECT_FALSE(discount->IsTrue()) << "authored at the gears entry it never fires";
    discount->OnMainMenuEntry();
    EXPECT_TRUE(discount->conditionIsTrue);

    auto stamina = Make("OUT_OF_STAMINA");
    stamina->FloorFrequency = 2;
    qs::StaminaBridge* bridge = qs::StaminaBridge::Instance();
    ASSERT_NE(bridge, nullptr);
    bridge->GetStaminaSaveData().SetCurrentStaminaLeft(0);
    // With a frequency of 2, the tower entry supplies the first count and the floor completion the
    // second.
    stamina->OnTowerEntry(1, 1);
    stamina->OnFloorComplete();
    EXPECT_TRUE(stamina->IsTrue()) << "the tower entry counted as a floor";

    // Floor results from the report card.
    reward->lastReport.result = qs::FrontendReportCard::Result::Failure;
    // A failure is put down to time or to health by this flag, so one report card makes exactly
    // one of the two conditions true.
    reward->lastReport.isOutOfTime = true;
    auto health = Make("FAIL_OUT_OF_HEALTH"), time = Make("FAIL_OUT_OF_TIME");
    EXPECT_FALSE(AtFloor(*health));
    EXPECT_TRUE(AtFloor(*time));
}

TEST_F(IGMConditionClasses, DojoIncreasesNeedAPriceAboveZeroThatThePlayerReaches) {
    auto attack = Make("CAN_BUY_DOJO_ATTACK");
    wallet(100, 0);
    // A wallet of 100 covers a price of 0, so the class has to refuse that price explicitly. At
    // 100 the wallet matches the price exactly, which counts as enough.
    dojo->nextAttackIncreaseCoin = 0;
    dojo->nextAttackIncreaseGold = 0;
    EXPECT_FALSE(AtFloor(*attack)) << "a price of 0";
    dojo->nextAttackIncreaseCoin = 100;
    EXPECT_TRUE(AtFloor(*attack));
    // The component is gone at once, so the member pointer must not be used after this line. The
    // price was affordable just before, which leaves the missing mediator as the only reason for
    // false.
    shop.sim().world().destroy_now(dojo);
    EXPECT_FALSE(AtFloor(*attack)) << "no dojo mediator";
}

TEST(IGMConditionData, EveryTestIsFalseWithoutProfileCatalogueMediatorOrCard) {
    eng::SimOptions o;
    // The scene holds a single bare object, so each lookup the conditions make comes back empty.
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    register_game_types();
    eng::Sim sim(std::move(o));
    sim.start();
    // These are asked at a floor completion. Both results of the floor condition are listed
    // because without a report card neither success nor failure may be assumed.
    const char* names[] = {"CAN_BUY_ATTACHMENTFORCURRENTWEAPON",
                           "CAN_BUY_DOJO_ATTACK",
                           "CAN_BUY_DOJO_DEFENSE",
                           "CAN_BUY_GEAR",
                           "CAN_BUY_PERK",
                           "CAN_BUY_PISTOL",
                           "CAN_BUY_SHOTGUN",
                           "CAN_BUY_TATTOO",
                           "FAIL_OUT_OF_HEALTH",
                           "FAIL_OUT_OF_TIME",
                           "FLOOR_COMPLETE_D1_T1_F1_SUCCESS",
                           "FLOOR_COMPLETE_D1_T1_F1_FAILURE",
                           "NO_GEAR_OWNED",
                           "NO_RECENT_UPGRADE_PURCHASE",
                           "NO_RECENT_WEAPON_PURCHASE",
                           "OUT_OF_AMMO",
                           "WEAPON_NOT_USED",
                           "WEAPON_USED"};
    for (const char* name : names) {
        auto c = IGMCondition::Factory(name, 0, 0, 0, true, "FLOOR_COMPLETE");
        ASSERT_NE(c, nullptr) << name;
        c->OnFloorComplete();
        EXPECT_FALSE(c->conditionIsTrue) << name;
    }
    const char* menuNames[] = {"HAS_DISCOUNT_DOJO",    "HAS_DISCOUNT_GEAR", "HAS_DISCOUNT_SUPPLIES",
                               "HAS_DISCOUNT_WEAPONS", "UPGRADE_PURCHASED", "WEAPON_PURCHASED"};
    // These are asked at the main menu entry, so they need their own loop and notification.
    for (const char* name : menuNames) {
        auto c = IGMCondition::Factory(name, 0, 0, 0, true, "MAINMENU_ENTRY");
        c->OnMainMenuEntry();
        EXPECT_FALSE(c->conditionIsTrue) << name;
    }
    auto weapon = IGMCondition::Factory("TOWER_LOCK_D1_T1_HAS_PISTOL", 0, 0, 0, true, "TOWER_ENTRY");
    // District and tower match the lock, so the false answer comes from the missing profile and
    // not from being at another tower.
    weapon->OnTowerEntry(1, 1);
    EXPECT_FALSE(weapon->conditionIsTrue);
}

}  // namespace igm_condition_test

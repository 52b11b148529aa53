// Recommended gear: the recommendation of the floor last visited, what the player has of it,
// the prompt decision and the presses; and the equipped-gear components.
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "assets/custom_character_assembler.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/recommended_gear_provider.hpp"
#include "engine/content/make_asset.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/level_manager.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"
#include "tests/catalogue/economy_fixture.hpp"

namespace {

using economy_test::table;
using qs::CustomisationPlayer;
using qs::FrontendMenuBridge;
using qs::RecommendedGearProvider;

// Builds a small economy whose numbers make the comparisons tight: SMG raised to catalogue level 2
// and the plain RPG both have fire power 20, so neither beats the other. With bridge false the
// FrontendMenuBridge object is left out of the scene, which leaves the presses nothing to ask for
// a menu.
economy_test::EconomySetup GearSetup(bool bridge) {
    economy_test::EconomySetup s;
    s.profile = true;
    // Floor 1 recommends SMG level 2 with GRIP and SCOPE, an attack part and a vest tag that
    // gearItems does not hold. Floor 2 recommends the plain RPG, VEST_B and a defence part. Many
    // expectations below rest on these two rows, so a change here reaches several tests.
    s.tables = {
        {"weapons", table("Weapon", R"({"tag": "SMG", "stats": {"firePower": 10}, "analyticsId": "wpn_smg"},
                                       {"tag": "RPG", "stats": {"firePower": 20}, "analyticsId": "wpn_rpg"})")},
        {"weaponUpgrades", table("WeaponUpgrade", R"({"weaponTag": "SMG", "level": 2, "stats": {"firePower": 20},
                                                     "analyticsId": "wpn_smg_2"})")},
        {"weaponAttachments", table("WeaponAttachment", R"(
            {"attachmentTag": "GRIP", "weaponTag": "SMG", "level": 2, "analyticsId": "att_grip"},
            {"attachmentTag": "SCOPE", "weaponTag": "SMG", "level": 2, "analyticsId": "att_scope"})")},
        {"dojoItems", table("DojoItem", R"({"isAttack": true, "skillLevel": 1, "skillPart": 0, "multiplier": 1.5,
                                           "displayValue": 0, "analyticsId": "atk_1"},
                                          {"isAttack": false, "skillLevel": 1, "skillPart": 0, "multiplier": 1.2,
                                           "displayValue": 5, "analyticsId": "def_1"})")},
        {"gearItems", table("GearItem", R"({"itemTag": "VEST_0", "gearType": "Clothing"},
                                          {"itemTag": "VEST_B", "gearType": "Clothing", "analyticsId": "vest_b"})")},
        {"floorRatings",
         table("FloorRating", R"({"district": 1, "tower": 1, "floor": 1}, {"district": 1, "tower": 1, "floor": 2})")},
        {"recommendedGear", table("RecommendedGear", R"(
            {"district": 1, "tower": 1, "floor": 1, "weaponTag": "SMG", "weaponLevel": 2,
             "attachmentTags": ["GRIP", "SCOPE"], "vestTag": "VEST_LVL_0", "attackPartId": "atk_1"},
            {"district": 1, "tower": 1, "floor": 2, "weaponTag": "RPG", "weaponLevel": 1, "vestTag": "VEST_B",
             "defencePartId": "def_1"})")},
    };
    // Both root strings begin with a comma because they are appended behind roots that the scene
    // text already has. The object names matter too: Start finds the provider by "Recommendation".
    s.extraRoots = R"(,{"name": "Recommendation", "components": [{"type": "catalogue.RecommendedGearProvider"}]})";
    if (bridge) s.extraRoots += R"(,{"name": "MenuBridge", "components": [{"type": "frontend.FrontendMenuBridge"}]})";
    return s;
}

// Frames a press takes to reach the main menu: through "LoadingMap", then the menu scene.
constexpr int kToMenu = 8;

// Runs the provider in a simulated game and keeps pointers to the profile, the provider and the
// level manager. The tests move the last visited floor or the equipped weapon, then read the
// provider's answers, the analytics events and the prompts that arrive in the main menu's shops.
struct Recommended : ::testing::Test {
    // Returns void because ASSERT_TRUE can only be used in a function that does. Pass bridge false
    // to run without a menu bridge, and visited false to keep the level manager's initial record.
    void Start(bool bridge = true, bool visited = true) {
        // The main menu's shops take the prompts.
        std::map<std::string, std::string> f = economy_test::files(GearSetup(bridge));
        // Adds the scene that a press loads. Its two mediators keep the prompts they receive in a
        // list, which WeaponPrompts and VestPrompts read back.
        f["scenes/MainMenu.json"] = R"({"roots": [{"name": "CustomisationCentral", "components": [
            {"type": "shops.FrontendWeaponsMediator"}, {"type": "shops.FrontendGearMediator"}]}]})";
        sim = catalogue_test::make_sim(std::move(f));
        sim->start();
        sim->step();  // the map builds when it first starts
        // The analytics session is attached after the start-up step, and tests that count events
        // take their own baseline just before the presses.
        session = std::make_unique<qs_analytics_test::AnalyticsSession>(*sim);
        profile = CustomisationPlayer::GetPersistentInstance();
        provider = sim->world().find("Recommendation")->get<RecommendedGearProvider>();
        levels = qs::LevelManager::InstanceIfExists();
        ASSERT_TRUE(profile && provider && levels);
        // The presses load the main menu; the provider is read again after it.
        sim->world().mark_persistent(&provider->object());
        // The level index counts from 0 while the catalogue's floors count from 1, so index 0 here
        // means the row with floor 1.
        if (visited) levels->SetLastVisitedLevelData("Tower1", 0, false);
    }
    // The level counts from 0, one below the catalogue's: Equip("SMG", 1) gives catalogue level 2
    // with fire power 20, and Equip("RPG", 0) gives the plain RPG. The level is accepted first if
    // the profile does not own it yet, so that the equip that follows can succeed.
    void Equip(const char* tag, int level) {
        if (!profile->IsWeaponUpgradeOwned(tag, level)) {
            ASSERT_TRUE(profile->AcceptWeaponLevel(tag, level, "", true));
        }
        ASSERT_TRUE(profile->EquipWeapon(tag, level));
    }

    // What the menu's shops were asked to prompt since it loaded.
    static std::vector<qs::FrontendWeaponsMediator::Prompt> WeaponPrompts() {
        auto* weapons = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
        // Gives a copy, so a list kept by a test does not follow later prompts and must be fetched
        // again after the next load. A scene without the shop also gives an empty list, so tests
        // that expect no prompt check the active scene as well.
        return weapons ? weapons->prompts : std::vector<qs::FrontendWeaponsMediator::Prompt>{};
    }
    static std::vector<qs::FrontendGearMediator::Prompt> VestPrompts() {
        auto* gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
        return gear ? gear->prompts : std::vector<qs::FrontendGearMediator::Prompt>{};
    }

    // Declared before the session, which is built on it. Members are destroyed in reverse order,
    // so the session goes first while the simulation still exists.
    std::unique_ptr<eng::Sim> sim;
    std::unique_ptr<qs_analytics_test::AnalyticsSession> session;
    // This pointer and the two after it are borrowed from the running game and are not deleted
    // here.
    CustomisationPlayer* profile = nullptr;
    RecommendedGearProvider* provider = nullptr;
    qs::LevelManager* levels = nullptr;
};

TEST_F(Recommended, CachedPerFloorLastVisited) {
    Start();
    auto first = provider->CurrentRecommendedGear();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->weaponID, "SMG");  // floor index 0 is floor 1
    // Puts a different object into the map data behind the provider's back. A provider that read
    // the map again for the same floor would return this empty recommendation instead of the first
    // one.
    qs::CustomisationMapData::GetPersistentInstance()->GetFloorData(1, 1, 1)->recommendedGear =
        std::make_shared<qs::catalogue::RecommendedGear>();
    EXPECT_EQ(provider->CurrentRecommendedGear(), first);  // the same floor reads the cache
    // A changed floor is what makes the provider look up again: index 1 leads to the floor 2 row
    // and so to RPG.
    levels->SetLastVisitedLevelData("Tower1", 1, false);
    EXPECT_EQ(provider->WeaponID(), "RPG");
    // CurrentFloor keeps the level index, not the catalogue's floor number, so floor 2 reads as 1.
    EXPECT_EQ(provider->CurrentFloor, 1);
}

TEST_F(Recommended, WeaponOrBetter) {
    Start();
    // equippedWeapon() gives access to the profile's own record, so clearing the tag here is
    // enough to leave the player with nothing equipped.
    profile->equippedWeapon().weaponTag.clear();
    EXPECT_FALSE(provider->HasWeaponOrBetter());  // nothing equipped
    EXPECT_FALSE(provider->HasBetterWeapon());

    Equip("SMG", 1);  // exactly the recommendation: catalogue level 2, fire power 20
    EXPECT_TRUE(provider->HasWeaponOrBetter());
    EXPECT_FALSE(provider->HasBetterWeapon());

    // RPG has 20 against the recommended 20. A different weapon must be strictly stronger to
    // count, while the recommended weapon itself counts at equal fire power.
    Equip("RPG", 0);  // another weapon of equal fire power
    EXPECT_FALSE(provider->HasWeaponOrBetter());
    // Edits the cached recommendation in place. Later calls see the change because the floor stays
    // the same, and 20 against 19 now makes RPG the better weapon. The 19 remains for the rest of
    // the test.
    provider->CurrentRecommendedGear()->weaponFirepower = 19;
    EXPECT_TRUE(provider->HasWeaponOrBetter());
    EXPECT_TRUE(provider->HasBetterWeapon());
    EXPECT_TRUE(provider->HasAttachment());  // a better weapon needs no attachment

    // A weapon the catalogue does not know: fire power 0, and its level stands for itself.
    profile->equippedWeapon().Clear();
    // Written straight into the record, since KNIFE is not in the weapons table and does not go
    // through Equip. Its fire power of 0 loses against 19, so only a matching tag and level can
    // satisfy the recommendation.
    profile->equippedWeapon().weaponTag = "KNIFE";
    profile->equippedWeapon().level = 3;
    EXPECT_FALSE(provider->HasWeaponOrBetter());
    auto g = provider->CurrentRecommendedGear();
    g->weaponID = "KNIFE";
    g->weaponLevel = 3;
    EXPECT_TRUE(provider->HasWeaponOrBetter());
    // Level 0 in the profile is the plain weapon, which has to satisfy a recommended level of 1.
    profile->equippedWeapon().level = 0;
    g->weaponLevel = 1;
    EXPECT_TRUE(provider->HasWeaponOrBetter());
}

// ShouldShowPrompt does more than answer: it also moves attachmentIndex to the first recommended
// attachment the player lacks. The attachment properties read that index, so the order of calls in
// this test matters.
TEST_F(Recommended, PromptDecisionWalksTheAttachments) {
    Start();
    // The recommended weapon is equipped at the recommended level, which leaves the attachments as
    // the only reason to prompt.
    Equip("SMG", 1);
    EXPECT_EQ(provider->NumItems(), 3);        // weapon and two attachments; no dojo parts, no vest
    EXPECT_FALSE(provider->ShouldShowVest());  // "VEST_LVL_0"
    // A vest that is not worth showing counts as owned. The attack part below is treated the same
    // way, so neither can hold the prompt open once both attachments are accepted.
    EXPECT_TRUE(provider->HasVest());
    EXPECT_FALSE(provider->ShouldShowAttack());  // display value 0, multiplier 1.5
    EXPECT_TRUE(provider->HasAttackPowerOrBetter());

    EXPECT_TRUE(provider->ShouldShowPrompt());
    EXPECT_EQ(provider->attachmentIndex, 0);
    EXPECT_EQ(provider->AttachmentID(), "GRIP");
    EXPECT_EQ(provider->AttachmentSwrveID(), "att_grip");
    // The level passed is the profile's, 1, matching the weapon equipped above. With GRIP owned
    // the walk stops at SCOPE, index 1.
    ASSERT_TRUE(profile->AcceptWeaponAttachment("SMG", 1, "GRIP"));
    EXPECT_TRUE(provider->ShouldShowPrompt());
    EXPECT_EQ(provider->attachmentIndex, 1);
    ASSERT_TRUE(profile->AcceptWeaponAttachment("SMG", 1, "SCOPE"));
    EXPECT_FALSE(provider->ShouldShowPrompt());
    // With both owned the walk ends at 2, one past the last attachment. The properties must then
    // give empty strings instead of reading beyond their arrays.
    EXPECT_EQ(provider->attachmentIndex, 2);
    EXPECT_FALSE(provider->ShouldShowAttachment());
    EXPECT_EQ(provider->AttachmentID(), "");
    EXPECT_EQ(provider->AttachmentIcon(), "");

    // Each attachment property checks its own array.
    provider->CurrentRecommendedGear()->attachmentSwrveIDs.resize(1);
    // The index is set by hand because the walk left it at 2. Index 1 exists among the attachment
    // tags but no longer among the analytics ids, which were cut to one.
    provider->SetAttachmentIndex(1);
    EXPECT_EQ(provider->AttachmentID(), "SCOPE");
    EXPECT_EQ(provider->AttachmentSwrveID(), "");
}

TEST_F(Recommended, DojoPartsCompareMultipliersAndVestsDurability) {
    Start();
    levels->SetLastVisitedLevelData("Tower1", 1, false);
    Equip("RPG", 0);
    auto g = provider->CurrentRecommendedGear();
    EXPECT_TRUE(provider->ShouldShowDefense());
    // DefensePower() gives the part's display value, 5. The defensePower field used next is
    // something else: the multiplier that is compared with the player's own.
    EXPECT_EQ(provider->DefensePower(), 5);
    // Taking the player's current multiplier gives an exact tie whatever the profile starts with.
    // Adding 0.25 then puts the recommendation clearly above it.
    g->defensePower = profile->GetDojoSkillsDefenseMultiplier();
    EXPECT_TRUE(provider->HasDefensePowerOrBetter());  // equal counts
    g->defensePower += 0.25f;
    EXPECT_FALSE(provider->HasDefensePowerOrBetter());
    EXPECT_TRUE(provider->ShouldShowVest());
    EXPECT_FALSE(provider->HasVest());  // the worn default vest has no durability
    // The recommended RPG is equipped and this floor lists no attachments, so the prompt has to
    // come from the defence part and the vest.
    EXPECT_TRUE(provider->ShouldShowPrompt());
}

// Follows presses along the whole path: the analytics event first, then the tags left on the
// bridge, then the main menu load and the prompt that its shop receives.
TEST_F(Recommended, PressesReportThenAskTheBridge) {
    Start();
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    // A press replaces the scene, and the test still reads the bridge's fields afterwards, so the
    // bridge has to outlive the load.
    sim->world().mark_persistent(&bridge->object());
    sim->world().mark_persistent(&provider->object());  // the prompts load the main menu
    // Fetches the events anew on each call, so sent().back() is the latest one at that moment.
    const auto sent = [this] { return session->Named(); };
    // A fixed session id makes the full attribute list below predictable.
    qs::AnalyticsSubmitter::SessionID() = 7;

    provider->SetAttachmentIndex(0);
    provider->PromptCurrentAttachment();  // the recommended level is not owned: only reported
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back().name, "Recommendation_Item.Pressed");
    EXPECT_EQ(
        sent().back().attributes,
        (std::vector<std::pair<std::string, std::string>>{
            {"session_id", "7"}, {"recommendation_item_type", "Attachment"}, {"recommendation_item", "att_grip"}}));
    // An empty tag shows that the press stopped after the report. The bridge is asked about an
    // attachment only once the player owns the weapon level it belongs to.
    EXPECT_EQ(bridge->promptAttachmentTag, "");

    Equip("SMG", 1);
    provider->PromptCurrentAttachment();
    EXPECT_EQ(bridge->promptWeaponTag, "SMG");
    // The recommendation says level 2, and the bridge receives the profile's level, 1.
    EXPECT_EQ(bridge->promptWeaponLevel, 1);
    EXPECT_EQ(bridge->promptAttachmentTag, "GRIP");
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "MainMenu");
    auto weapons = WeaponPrompts();
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0].tag, "SMG");
    EXPECT_EQ(weapons[0].level, 1);
    EXPECT_EQ(weapons[0].attachmentID, "GRIP");

    provider->PromptCurrentWeapon();
    EXPECT_EQ(sent().back().attributes[1].second, "Weapon");
    // Attributes stay in the order session, type, item, so index 2 is the item. The id is the one
    // of the level 2 upgrade, not wpn_smg of the base weapon.
    EXPECT_EQ(sent().back().attributes[2].second, "wpn_smg_2");
    sim->steps(kToMenu);
    weapons = WeaponPrompts();
    // Still one prompt after two presses, because the reloaded menu has new shop objects with
    // fresh lists. The empty attachment below shows that GRIP from the earlier press was not
    // carried over.
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0].tag, "SMG");
    EXPECT_EQ(weapons[0].attachmentID, "");

    provider->PromptCurrentDojoAttack();  // the main menu, with no prompt after it
    EXPECT_EQ(sent().back().attributes[1].second, "AttackDojoItem");
    EXPECT_EQ(sent().back().attributes[2].second, "atk_1");
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "MainMenu");
    // The menu was active before this press too, so its name alone proves little. The weapon
    // prompt seen above is gone, which shows that the scene was loaded again.
    EXPECT_TRUE(WeaponPrompts().empty() && VestPrompts().empty());
}

// Floor 1 has no defence part and a vest that is not shown, yet both presses are reported: having
// a recommendation for the floor is enough for the event.
TEST_F(Recommended, WithoutABridgeOnlyTheEventIsSent) {
    Start(false);
    const size_t before = session->Named().size();
    provider->PromptCurrentVest();
    provider->PromptCurrentDojoDefense();
    EXPECT_EQ(session->Named().size(), before + 2);
    // Gives a load the time it would need, so that staying in EconomyScene means none was started.
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "EconomyScene");
}

// Every flag of a provider with nothing to recommend, and no press reported.
void ExpectNothingRecommended(RecommendedGearProvider* provider, const qs_analytics_test::AnalyticsSession& session) {
    EXPECT_EQ(provider->CurrentRecommendedGear(), nullptr);
    EXPECT_FALSE(provider->ShouldShowWeapon() || provider->ShouldShowAttachment() || provider->ShouldShowAttack() ||
                 provider->ShouldShowDefense() || provider->ShouldShowVest());
    // Without a recommendation the player counts as having everything. This is the counterpart of
    // the Show answers being false, and together they keep the prompt closed.
    EXPECT_TRUE(provider->HasWeaponOrBetter() && provider->HasBetterWeapon() && provider->HasAttachment() &&
                provider->HasAttackPowerOrBetter() && provider->HasDefensePowerOrBetter() && provider->HasVest());
    EXPECT_EQ(provider->NumItems(), 0);
    EXPECT_EQ(provider->NumAttachments(), 0);
    EXPECT_EQ(provider->WeaponID(), "");
    EXPECT_EQ(provider->AttachmentID(), "");
    EXPECT_FALSE(provider->ShouldShowPrompt());
    // The count is compared rather than expected to be zero, since the session may already hold
    // events from before. In contrast to a floor with a recommendation, a press here must add
    // none.
    const size_t before = session.Named().size();
    provider->PromptCurrentWeapon();
    provider->OnClick();
    provider->PromptCurrentVest();
    provider->PromptCurrentDojoAttack();
    provider->PromptCurrentDojoDefense();
    EXPECT_EQ(session.Named().size(), before);
}

TEST_F(Recommended, NothingRecommended) {
    Start();
    // Index 5 stands for floor 6, and the tables list only floors 1 and 2.
    levels->SetLastVisitedLevelData("Tower1", 5, false);  // a floor without a recommendation
    // An empty weapon slot can make HasWeaponOrBetter false, so a weapon is equipped to let the
    // answers depend on the missing recommendation alone.
    Equip("RPG", 0);
    ExpectNothingRecommended(provider, *session);
}

TEST_F(Recommended, BeforeAVisitTheFirstFloorAndWithoutAMapNothing) {
    Start(true, false);
    Equip("RPG", 0);
    // The last visited record starts as floor (0, 0, 0).
    ASSERT_NE(provider->CurrentRecommendedGear(), nullptr);
    // The initial record reads as level index 0, so a new player already gets the floor 1
    // recommendation. This call also fills the cache that the second half has to avoid.
    EXPECT_EQ(provider->WeaponID(), "SMG");
    sim->world().destroy(&qs::CustomisationMapData::GetPersistentInstance()->object());
    // The step lets the destruction take effect before the instance is checked.
    sim->step();
    ASSERT_EQ(qs::CustomisationMapData::GetPersistentInstance(), nullptr);
    levels->SetLastVisitedLevelData("Tower1", 1, false);  // another floor: the cache is not read
    {
        // The inner block limits this label to the helper's checks, which are shared with another
        // test.
        SCOPED_TRACE("no map economy");
        ExpectNothingRecommended(provider, *session);
    }
    // The bridge exists in this test, so the unchanged scene shows that the presses in the helper
    // never asked it for the menu.
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "EconomyScene");
}

TEST_F(Recommended, VestAndDefencePresses) {
    Start();
    levels->SetLastVisitedLevelData("Tower1", 1, false);  // RPG at level 1, vest VEST_B, defence part def_1
    FrontendMenuBridge* bridge = FrontendMenuBridge::GetPersistentMenuBridge();
    ASSERT_NE(bridge, nullptr);
    sim->world().mark_persistent(&bridge->object());
    const auto sent = [this] { return session->Named(); };

    // The test has not given the player VEST_B. The vest press goes on to the bridge regardless,
    // unlike an attachment press, which needs the weapon level to be owned.
    provider->PromptCurrentVest();
    ASSERT_FALSE(sent().empty());
    EXPECT_EQ(sent().back().name, "Recommendation_Item.Pressed");
    EXPECT_EQ(sent().back().attributes[1].second, "Vest");
    EXPECT_EQ(sent().back().attributes[2].second, "vest_b");
    EXPECT_EQ(bridge->promptVestTag, "VEST_B");
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "MainMenu");
    auto vests = VestPrompts();
    ASSERT_EQ(vests.size(), 1u);
    EXPECT_EQ(vests[0].reference, "VEST_B");

    provider->PromptCurrentWeapon();
    EXPECT_EQ(bridge->promptWeaponTag, "RPG");
    // Recommended level 1 becomes profile level 0, the same shift by one as for SMG.
    EXPECT_EQ(bridge->promptWeaponLevel, 0);  // the plain weapon
    sim->steps(kToMenu);

    ASSERT_EQ(WeaponPrompts().size(), 1u);
    EXPECT_EQ(WeaponPrompts()[0].tag, "RPG");
    // Leaves the main menu first, so that finding it active again afterwards proves that the
    // defence press loaded it.
    ASSERT_TRUE(sim->load_scene_now("Other"));
    provider->PromptCurrentDojoDefense();  // the main menu again, with no prompt after it
    EXPECT_EQ(sent().back().attributes[1].second, "DefenseDojoItem");
    EXPECT_EQ(sent().back().attributes[2].second, "def_1");
    sim->steps(kToMenu);
    EXPECT_EQ(sim->engine().active_scene(), "MainMenu");
    EXPECT_TRUE(WeaponPrompts().empty() && VestPrompts().empty());
}

// ---- The equipped-gear components ------------------------------------------------------------

TEST(EquippedGearComponents, ActOnceThenSwitchOff) {
    economy_test::EconomySetup s = GearSetup(false);
    // SMG gets a front-end model name here, the key under which the weapon manager holds its
    // elements. The recommendation table is dropped further down because it names RPG and SMG
    // level 2, which this smaller catalogue lacks.
    s.tables["weapons"] =
        table("Weapon", R"({"tag": "SMG", "frontendModelName": "smg_menu", "analyticsId": "wpn_smg"})");
    s.tables.erase("weaponUpgrades");
    s.tables.erase("weaponAttachments");
    s.tables.erase("recommendedGear");
    auto sim = economy_test::start(s);
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(profile->IsWeaponOwned("SMG") || profile->AcceptWeaponLevel("SMG", 0, "", true));
    ASSERT_TRUE(profile->EquipWeapon("SMG", 0));
    // Has to be served before the step below, in which the manager reads its database.
    element_db_test::ElementDatabase({}, {{"smg_menu", "Body", "smg_body"}}).Serve();
    // Reuses a manager that the world already has and adds one only if there is none, so the
    // component under test and this test work on the same instance.
    auto* weapons = sim->world().find_first<qs::CustomWeaponManager>(true);
    if (!weapons) {
        eng::Object* o = sim->world().create_object("Weapons");
        weapons = o->add<qs::CustomWeaponManager>();
    }
    ASSERT_EQ(qs::CustomWeaponManager::Instance(), weapons);
    sim->step();  // the manager reads its database
    ASSERT_TRUE(weapons->IsReady());
    // Loads a part by hand so that the Unload component has something to remove. The check that it
    // really is loaded gives the empty result at the end its meaning.
    weapons->ConfigureElementFor("smg_menu", "Body", "smg_body");
    weapons->LoadElementFor("smg_menu");
    ASSERT_FALSE(weapons->LoadedFor("smg_menu").empty());

    // The tag argument carries nothing but a type, which lets one lambda create either component.
    // Both fields are set before the next step, because the component acts in that step and then
    // switches its object off.
    auto add = [&](const char* name, auto tag, qs::WhatToDo what, qs::CharacterToUpdate who) {
        using T = typename decltype(tag)::type;
        eng::Object* o = sim->world().create_object(name);
        T* c = o->add<T>();
        c->whatToDo = what;
        c->characterToUpdate = who;
        return o;
    };
    struct Gear {
        using type = qs::UpdatePlayerEquippedGear;
    };
    struct Weapon {
        using type = qs::UpdatePlayerEquippedWeapon;
    };
    // Assembling the in-game character has no effect to observe, so this object only shows that
    // the component switches off even then.
    eng::Object* gear = add("Gear", Gear{}, qs::WhatToDo::Assemble, qs::CharacterToUpdate::InGame);
    eng::Object* weapon = add("Weapon", Weapon{}, qs::WhatToDo::Unload, qs::CharacterToUpdate::Frontend);
    sim->step();
    EXPECT_FALSE(gear->active_self());
    EXPECT_FALSE(weapon->active_self());
    EXPECT_TRUE(weapons->LoadedFor("smg_menu").empty());
}

TEST(EquippedGearComponents, EachChoiceRunsItsStepsOnItsCharacter) {
    economy_test::EconomySetup s = GearSetup(false);
    // Gives VEST_0, the vest worn by default, a mesh name that matches the element served below.
    // That makes the configured gear visible in the character manager.
    s.tables["gearItems"] =
        table("GearItem", R"({"itemTag": "VEST_0", "gearType": "Clothing", "inGameMeshName": "vest_plain"})");
    s.tables.erase("recommendedGear");
    auto sim = economy_test::start(s);
    CustomisationPlayer* profile = CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // Gives the two characters different names in Story mode, FE for the front end and IG in the
    // game, so that work done on the wrong one shows up.
    auto* names = eng::make_asset<qs::CharacterNameContainer>();
    qs::CharacterConfiguration story;
    story.mode = qs::Mode::Story;
    story.Name.deviceSpecificFrondEndCharacterName = {{0, "FE"}};
    story.Name.inGameCharacterName = "IG";
    names->playerConfigurations.push_back(story);
    profile->characterNames = names;
    // Both characters get the same three elements: "old" and "pre" for the prepared state, and
    // "vest" for the worn gear that a configure step adds.
    element_db_test::ElementDatabase({{"FE", "old", "o"},
                                      {"FE", "pre", "p"},
                                      {"FE", "vest", "vest_plain"},
                                      {"IG", "old", "o"},
                                      {"IG", "pre", "p"},
                                      {"IG", "vest", "vest_plain"}},
                                     {})
        .Serve();
    auto* chars = sim->world().create_object("Chars")->add<qs::CustomCharacterManager>();
    auto* assembler = sim->world().create_object("Viewer")->add<qs::CustomCharacterAssembler>();
    sim->step();  // the manager reads its database
    ASSERT_TRUE(chars->IsReady());

    using W = qs::WhatToDo;
    using C = qs::CharacterToUpdate;
    // One choice with the steps expected on each character. The letters have to be in the order in
    // which they are collected below: C, L, U, then A.
    struct Case {
        W what;
        C who;
        const char* frontend;  // C: configured the worn gear, L: loaded, U: unloaded, A: assembled
        const char* inGame;
    };
    // ConfigureLoadAndAssemble appears for both characters because the results differ: CLA in the
    // front end, but only CL in the game, where nothing is assembled.
    const Case cases[] = {
        {W::Load, C::Frontend, "L", ""},
        {W::Unload, C::Frontend, "U", ""},
        {W::Configure, C::InGame, "", "C"},
        {W::ConfigureAndLoad, C::InGame, "", "CL"},
        {W::ConfigureLoadAndAssemble, C::Frontend, "CLA", ""},
        {W::ConfigureLoadAndAssemble, C::InGame, "", "CL"},
        {W::Assemble, C::Frontend, "A", ""},
        {W::Assemble, C::InGame, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("whatToDo " + std::to_string(int(c.what)) + ", character " + std::to_string(int(c.who)));
        // Each character has "old" loaded and "pre" configured but not loaded.
        for (const char* name : {"FE", "IG"}) {
            // The cases share both characters, so each case starts by removing what the one before
            // it left. The order matters: "old" is loaded while it is the only configured element,
            // then its configuration is cleared and "pre" takes its place.
            chars->UnloadAllElementFor(name);
            chars->ClearAllConfigFor(name);
            chars->ConfigureElementFor(name, "old", "o");
            chars->LoadElementFor(name);
            chars->ClearAllConfigFor(name);
            chars->ConfigureElementFor(name, "pre", "p");
        }
        // The counter runs on through the cases, so only its growth during this case counts.
        const int assembled = assembler->assembleCount;
        eng::Object* o = sim->world().create_object("Gear");
        auto* gear = o->add<qs::UpdatePlayerEquippedGear>();
        gear->whatToDo = c.what;
        gear->characterToUpdate = c.who;
        sim->step();
        // Works out from the prepared state which steps ran. After ConfigureAndLoad, for example,
        // two elements are configured, "pre" and the worn vest, which gives C; "pre" is now
        // loaded, which gives L; "old" is still there, so no U, and the result is "CL". An
        // untouched character gives an empty string.
        auto done = [&](const char* name) {
            std::string steps;
            if (chars->ConfiguredFor(name).size() > 1) steps += 'C';
            if (chars->LoadedFor(name).count("pre")) steps += 'L';
            if (!chars->LoadedFor(name).count("old")) steps += 'U';
            return steps;
        };
        std::string frontend = done("FE");
        if (assembler->assembleCount > assembled) frontend += 'A';  // only the front-end character is assembled
        EXPECT_EQ(frontend, c.frontend);
        EXPECT_EQ(done("IG"), c.inGame);
        EXPECT_FALSE(o->active_self());
    }
}

TEST(EquippedGearComponents, WithoutAProfileTheyOnlySwitchOff) {
    economy_test::EconomySetup s;
    // The components are part of the scene here and act during the start itself, with no profile
    // to read the worn gear from.
    s.extraRoots = R"(,{"name": "Gear", "components": [{"type": "catalogue.UpdatePlayerEquippedGear",
                         "fields": {"whatToDo": "ConfigureLoadAndAssemble"}}]},
                       {"name": "Weapon", "components": [{"type": "catalogue.UpdatePlayerEquippedWeapon",
                         "fields": {"whatToDo": "Unload"}}]})";
    auto sim = economy_test::start(s);
    // The lookup with true also finds objects that are switched off. It proves that the object
    // exists, so the null from the plain lookup means switched off and not missing.
    ASSERT_NE(sim->world().find("Gear", true), nullptr);
    EXPECT_EQ(sim->world().find("Gear"), nullptr);  // switched off
    ASSERT_NE(sim->world().find("Weapon", true), nullptr);
    EXPECT_EQ(sim->world().find("Weapon"), nullptr);
}

}  // namespace

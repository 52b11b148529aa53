// Message actions that send the player somewhere, run against the real level manager on a small
// campaign with an endless district: which floor each one starts, the perks prompt's road to the
// map, the main menu prompt, and the prompts that press a screen button by name.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_session.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "levels/campaign_assets.hpp"
#include "levels/level_manager.hpp"
#include "messaging/nodes/igm_navigation_prompts.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_discount_container.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace igm_navigation_test {

using qs::LevelManager;

// A named screen button; each press notes how many perk discounts the profile held by then.
struct NavPromptButton : eng::Behaviour {
    int presses = 0;
    std::vector<size_t> perkDiscountsAtPress;
    void OnClick() {
        ++presses;
        qs::CustomisationPlayer* player = qs::CustomisationPlayer::GetPersistentInstance();
        // Either the profile or its container may be absent; the press is then noted with a count
        // of 0.
        auto perks = player ? player->GetPerkDiscountContainer() : nullptr;
        perkDiscountsAtPress.push_back(perks ? perks->discounts.size() : 0);
    }
    // The prompts do not know this type, so OnClick has to be registered by name for them to be
    // able to call it.
    static void describe(eng::TypeBuilder<NavPromptButton>& b) { b.method("OnClick", &NavPromptButton::OnClick); }
};

// Returns one tower with a single run of three small floors, so valid floor indices are 0 to 2.
// The index must match the tower's place in its district.
std::string NavTower(const std::string& name, int index) {
    return R"({"$type": "levels.TowerParameters", "fields": {"TowerName": ")" + name + R"(", "TowerIndex": )" +
           std::to_string(index) + R"(, "FloorData": [{"NumberOfFloors": 3, "FloorSize": "Small"}]}})";
}

// District 0 holds "Lighthouse" and "Warehouse", three floors each; the endless district holds
// "EndlessStreet". Every scene load is noted.
struct NavigationRoad {
    // The map scene is a parameter so that a test can leave out the promotion button; the default
    // has it.
    explicit NavigationRoad(std::string mapScreen = R"({"roots": [{"name": "Map"},
            {"name": "To_Pick_Perks_Endless_Promotion", "components": [{"type": "test.NavPromptButton"}]}]})") {
        // Registered before the sim starts, because the scenes below name this type and could not
        // be built without it.
        eng::register_type<NavPromptButton>("test.NavPromptButton");
        progress_test::ProgressSetup s;
        s.files = {
            {"resources/GameParams.json",
             R"({"type": "levels.GameParameters", "fields": {"Districts": [{"$type": "levels.DistrictParameters",
                 "fields": {"DistrictName": "D0", "Index": 0, "TowerWithinDistrict": [)" +
                 NavTower("Lighthouse", 0) + "," + NavTower("Warehouse", 1) + R"(]}}],
                 "EndlessDistrict": {"$type": "levels.DistrictParameters", "fields": {"DistrictName": "Endless",
                   "Index": 0, "TowerWithinDistrict": [)" +
                 NavTower("EndlessStreet", 0) + "]}}}}"},
            {"scenes/Lighthouse.json", R"({"roots": [{"name": "Tower"}]})"},
            {"scenes/Warehouse.json", R"({"roots": [{"name": "Tower"}]})"},
            {"scenes/EndlessStreet.json", R"({"roots": [{"name": "Tower"}]})"},
            {"scenes/MapScreen.json", std::move(mapScreen)},
            {"scenes/MainMenu.json", R"({"roots": [
                {"name": "Button_JumpToCharacter", "components": [{"type": "test.NavPromptButton"}]}]})"},
        };
        sim = progress_test::start(s);
        levels = LevelManager::Instance();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        // Added after the start, so the opening scene's own load is not in the list. The callback
        // holds `this`, so the object must stay at its address as long as the sim lives.
        sim->engine().add_scene_loaded([this](const std::string& name, eng::LoadMode) { loads.push_back(name); });
        sim->step();
    }
    int Loads(const std::string& scene) const {
        int n = 0;
        for (const std::string& name : loads) n += name == scene;
        return n;
    }
    // Finds inactive buttons too, and gives null when the object or its button component is
    // missing.
    NavPromptButton* Button(const char* name) const {
        eng::Object* o = sim->world().find(name, true);
        return o ? o->get<NavPromptButton>() : nullptr;
    }
    void AddMenuBridge() { sim->world().create_object("MenuBridge")->add<qs::FrontendMenuBridge>(); }
    template <class T>
    T* Prompt() {
        return eng::make_asset<T>();
    }

    std::unique_ptr<eng::Sim> sim;
    LevelManager* levels = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    std::vector<std::string> loads;
};

// Stale ids before a prompt; the refreshes before a level loads replace them.
void MarkIdsStale() {
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
    qs::AnalyticsSubmitter::EquippedItemSwrveIDs() = {"stale"};
    qs::AnalyticsSubmitter::EquippedPerkSwrveIDs() = {"stale"};
}
// Counts how many of the three ids were replaced, from 0 to 3. A test can then tell a full refresh
// from none, and a partial one fails either way.
int IdsRefreshed() {
    return int(qs::AnalyticsSubmitter::EquippedItemSwrveIDs() != std::vector<std::string>{"stale"}) +
           int(qs::AnalyticsSubmitter::EquippedPerkSwrveIDs() != std::vector<std::string>{"stale"}) +
           int(qs::AnalyticsSubmitter::AttackPowerSwrveID() != "stale");
}

// Each row gives a prompt and the road it must take: whether the ids are refreshed, whether a
// restart is announced, and which tower, floor and level type end up current. The scene loads are
// then counted to show that the level is really entered.
TEST(IGMNavigationPrompts, EachLevelPromptStartsItsFloorAfterTheIdRefreshes) {
    struct Row {
        const char* what;
        std::function<const qs::IGMActionEvent*(NavigationRoad&)> make;
        bool refreshes;
        bool endless;
        const char* tower;  // the tower scene the load reaches
        int floor;
        bool restarting;  // LevelRestarting raised first
    };
    const Row rows[] = {
        {"endless", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptEndlessMode>(); }, true, true,
         "EndlessStreet", 0, false},
        {"endless from the map", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptEndlessModeFromMap>(); }, false,
         true, "EndlessStreet", 0, false},
        {"specific level 1-2-3",
         [](NavigationRoad& r) {
             // The prompt counts from one, the level data from zero: district 1, tower 2, floor 3
             // become indices 0, 1 and 2, which is the last floor of Warehouse.
             auto* p = r.Prompt<qs::IGM_PromptSpecificLevel>();
             p->district = 1;
             p->tower = 2;
             p->floor = 3;
             return p;
         },
         true, false, "Warehouse", 2, false},
        {"last played", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptLastPlayedLevel>(); }, true, false,
         "Lighthouse", 1, true},
        {"latest", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptLatestLevel>(); }, true, false, "Warehouse", 0,
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Declared before the road, so the counter outlives the sim whose event refers to it.
        int restarts = 0;
        NavigationRoad road;
        ASSERT_TRUE(road.levels && road.profile);
        // The floor just played and the latest one differ, so each road is told apart.
        road.levels->HistoricalContainer()->SetJustPlayedLevel(0, 0, 1);
        road.levels->HistoricalContainer()->SetLatestLevel(0, 1, 0);
        road.levels->LevelRestarting.add([&restarts] { ++restarts; });
        qs_analytics_test::AnalyticsSession analytics(*road.sim);
        // Marked last before the prompt runs, so that a change seen afterwards comes from the
        // prompt and not from the setup.
        MarkIdsStale();

        EXPECT_TRUE(row.make(road)->Execute());
        // The endless prompt used on the map expects 0: it starts its level without refreshing the
        // ids, while the other four refresh all three.
        EXPECT_EQ(IdsRefreshed(), row.refreshes ? 3 : 0);
        EXPECT_EQ(restarts, int(row.restarting));
        const qs::CurrentLevelDataContainer* current = road.levels->CurrentContainer();
        ASSERT_NE(current->currentTowerParams, nullptr);
        EXPECT_EQ(current->currentTowerParams->TowerName, row.tower);
        EXPECT_EQ(current->currentFloorIdx, row.floor);
        EXPECT_EQ(road.levels->CurrentLevelType(), row.endless ? qs::LevelType::Endless : qs::LevelType::Normal);
        road.sim->steps(20);
        // The tower is reached through the loading scene, and each is loaded exactly once, so a
        // prompt that started its level twice would show up here.
        EXPECT_EQ(road.Loads("LoadingMap"), 1);
        EXPECT_EQ(road.Loads(row.tower), 1);
    }
}

// A discount may already be waiting when a prompt runs. With 5 waiting, a prompt's 2 replaces it,
// while 0 and -1 leave the 5 as it was; the value is replaced, not added to.
TEST(IGMNavigationPrompts, OnlyAPositiveStaminaDiscountIsApplied) {
    for (int discount : {2, 0, -1}) {
        SCOPED_TRACE(discount);
        NavigationRoad road;
        qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
        ASSERT_NE(stamina, nullptr);
        stamina->StaminaDiscount = 5;  // one still waiting for its level
        auto* menu = road.Prompt<qs::IGM_PromptEndlessMode>();
        menu->StaminaDiscount = discount;
        EXPECT_TRUE(menu->Execute());
        EXPECT_EQ(stamina->StaminaDiscount, discount > 0 ? discount : 5);

        // Set back to 5 because the first prompt may have replaced it, and the second has to be
        // judged from the same starting point.
        stamina->StaminaDiscount = 5;
        auto* map = road.Prompt<qs::IGM_PromptEndlessModeFromMap>();
        map->StaminaDiscount = discount;
        EXPECT_TRUE(map->Execute());
        EXPECT_EQ(stamina->StaminaDiscount, discount > 0 ? discount : 5);
    }
}

// The prompt works in two halves. Execute sets the endless level and the status and sends the
// player to the map; the discount and the press follow only once the map with its promotion button
// is there.
TEST(IGMNavigationPrompts, ThePerksPromptOpensTheMapThenDiscountsAndPressesThePromotion) {
    NavigationRoad road;
    ASSERT_TRUE(road.levels && road.profile);
    auto* prompt = road.Prompt<qs::IGM_PromptEndlessPerksScreen>();
    prompt->perkUniqueID = "PERK_X";
    prompt->discount = 0.5f;

    EXPECT_TRUE(prompt->Execute());
    // The first endless tower at its first floor: the three indices are 0 and the last argument
    // marks the level as endless.
    EXPECT_EQ(road.levels->LatestLevel(), qs::CurrentLevelData(0, 0, 0, true));
    EXPECT_EQ(road.levels->ProgressionStatus(), LevelManager::EProgressionStatus::PromptingEndlessPerks);
    EXPECT_TRUE(road.profile->GetPerkDiscountContainer()->discounts.empty()) << "not before the map";
    // Waits until the map has brought the button, for 20 steps at most, then takes one more step
    // so the second half of the prompt can run.
    ASSERT_TRUE(road.sim->step_until([&] { return road.Button("To_Pick_Perks_Endless_Promotion") != nullptr; }, 20));
    road.sim->step();
    EXPECT_EQ(road.Loads("LoadingMap"), 1);
    EXPECT_EQ(road.Loads("MapScreen"), 1);
    const auto& discounts = road.profile->GetPerkDiscountContainer()->discounts;
    ASSERT_EQ(discounts.size(), 1u);
    EXPECT_EQ(discounts[0].perkID, "PERK_X");
    EXPECT_FLOAT_EQ(discounts[0].discount, 0.5f);
    // A single entry with the value 1 says two things at once: the button was pressed one time,
    // and the profile already held one discount by then. The promotion screen would otherwise open
    // on the old price.
    EXPECT_EQ(road.Button("To_Pick_Perks_Endless_Promotion")->perkDiscountsAtPress, std::vector<size_t>{1})
        << "pressed once, the discount already in place";
}

// With the map already open nothing has to be loaded, and the second half, which follows a load,
// does not run: the button stays unpressed and the profile gets no discount.
TEST(IGMNavigationPrompts, ThePerksPromptOnTheMapOnlySetsTheLevelAndTheStatus) {
    NavigationRoad road;
    ASSERT_TRUE(road.sim->load_scene_now("MapScreen"));
    road.sim->step();
    // Drops the load the test made itself, so that the list shows only what the prompt causes.
    road.loads.clear();
    auto* prompt = road.Prompt<qs::IGM_PromptEndlessPerksScreen>();
    prompt->perkUniqueID = "PERK_X";
    prompt->discount = 0.5f;
    EXPECT_TRUE(prompt->Execute());
    road.sim->steps(20);
    EXPECT_EQ(road.levels->LatestLevel(), qs::CurrentLevelData(0, 0, 0, true));
    EXPECT_EQ(road.levels->ProgressionStatus(), LevelManager::EProgressionStatus::PromptingEndlessPerks);
    EXPECT_TRUE(road.loads.empty());
    EXPECT_TRUE(road.profile->GetPerkDiscountContainer()->discounts.empty());
    EXPECT_EQ(road.Button("To_Pick_Perks_Endless_Promotion")->presses, 0);
}

TEST(IGMNavigationPrompts, ThePerksPromptsFinishNeedsThePromotionAndSkipsAZeroDiscount) {
    {
        // A map without the button. The map still loads, but the discount is tied to finding the
        // promotion, so the profile stays unchanged. The block also ends this sim before the next
        // one starts.
        NavigationRoad road(R"({"roots": [{"name": "Map"}]})");
        auto* prompt = road.Prompt<qs::IGM_PromptEndlessPerksScreen>();
        prompt->perkUniqueID = "PERK_X";
        prompt->discount = 0.5f;
        EXPECT_TRUE(prompt->Execute());
        road.sim->steps(20);
        EXPECT_EQ(road.Loads("MapScreen"), 1);
        EXPECT_TRUE(road.profile->GetPerkDiscountContainer()->discounts.empty()) << "no promotion, no discount";
    }
    NavigationRoad road;
    auto* prompt = road.Prompt<qs::IGM_PromptEndlessPerksScreen>();
    // The discount is left unset and so stays zero. The promotion is still pressed, but no entry
    // is added for a reduction of nothing.
    prompt->perkUniqueID = "PERK_X";
    EXPECT_TRUE(prompt->Execute());
    road.sim->steps(20);
    NavPromptButton* promotion = road.Button("To_Pick_Perks_Endless_Promotion");
    ASSERT_NE(promotion, nullptr);
    EXPECT_EQ(promotion->presses, 1);
    EXPECT_TRUE(road.profile->GetPerkDiscountContainer()->discounts.empty());
}

// Covers the cases in turn: off the menu without the bridge, off the menu with it, on the menu,
// and on the menu without the button. Execute returns true in each, so its result does not tell
// whether the player got anywhere.
TEST(IGMNavigationPrompts, TheMainMenuPromptLoadsTheMenuOrPressesItsJumpButton) {
    {
        NavigationRoad road;  // off the menu, without the front end's bridge
        EXPECT_TRUE(road.Prompt<qs::IGM_PromptMainMenu>()->Execute());
        road.sim->steps(20);
        EXPECT_TRUE(road.loads.empty());
    }
    NavigationRoad road;
    // Loading the menu goes through this bridge; without it, as in the block above, the prompt has
    // no effect.
    road.AddMenuBridge();
    road.sim->step();
    EXPECT_TRUE(road.Prompt<qs::IGM_PromptMainMenu>()->Execute());
    road.sim->steps(20);
    // The order matters here: the loading scene comes first and the menu second, with no other
    // load in between.
    EXPECT_EQ(road.loads, (std::vector<std::string>{"LoadingMap", "MainMenu"}));
    NavPromptButton* jump = road.Button("Button_JumpToCharacter");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->presses, 1) << "the bridge's character screen";

    EXPECT_TRUE(road.Prompt<qs::IGM_PromptMainMenu>()->Execute());
    // On the menu the press comes within Execute itself, before another step is taken.
    EXPECT_EQ(jump->presses, 2);
    road.sim->steps(20);
    EXPECT_EQ(road.Loads("MainMenu"), 1) << "on the menu nothing loads";

    // From here on `jump` points to a destroyed component and must not be used again.
    road.sim->world().destroy_now(&jump->object());
    EXPECT_TRUE(road.Prompt<qs::IGM_PromptMainMenu>()->Execute()) << "true without the button";
}

// Unlike the main menu prompt, these return false when they cannot press their button. One road
// serves the five rows, so the buttons of earlier rows stay in the scene while later ones are
// tried.
TEST(IGMNavigationPrompts, ScreenPromptsPressTheirButtonAndFailWhenItIsNotOnScreen) {
    struct Row {
        const char* name;
        std::function<const qs::IGMActionEvent*(NavigationRoad&)> make;
    };
    // The name serves both as the trace label and as the name of the object the prompt looks for,
    // so it must match the prompt's own spelling exactly.
    const Row rows[] = {
        {"To_Funds_Root", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptIAP>(); }},
        {"To_FirstTimeBuyer", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptFirstTimeBuyer>(); }},
        {"Button_Invite_Friends", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptInviteFriendsPanel>(); }},
        {"Button_SignInToFacebook", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptLoginToFacebook>(); }},
        {"Button_2_Slot_Machine", [](NavigationRoad& r) { return r.Prompt<qs::IGM_PromptSlotMachineOpen>(); }},
    };
    NavigationRoad road;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const qs::IGMActionEvent* prompt = row.make(road);
        EXPECT_FALSE(prompt->Execute()) << "absent";
        // Another screen's button does not answer for this one.
        eng::Object* other = road.sim->world().create_object(std::string(row.name) + "_Other");
        other->add<NavPromptButton>();
        eng::Object* button = road.sim->world().create_object(row.name);
        auto* presses = button->add<NavPromptButton>();
        button->set_active(false);
        // Being in the scene is not enough: the button must be active for the prompt to succeed,
        // since a hidden screen cannot be opened from.
        EXPECT_FALSE(prompt->Execute()) << "inactive";
        EXPECT_EQ(presses->presses, 0);
        button->set_active(true);
        EXPECT_TRUE(prompt->Execute());
        EXPECT_EQ(presses->presses, 1);
        EXPECT_EQ(other->get<NavPromptButton>()->presses, 0);
    }
}

// Here the work lies in Finish, not in Execute. The test calls Finish itself and checks after each
// call whether the profile's container has changed.
TEST(IGMNavigationPrompts, TheValuePackPromptDoesNothingAndItsFinishAddsTheDiscount) {
    NavigationRoad road;
    auto boosts = road.profile->GetDiscountContainer();
    ASSERT_NE(boosts, nullptr);
    auto* prompt = road.Prompt<qs::IGM_PromptValuePackScreen>();
    prompt->swrveId = "pack_starter";
    // The discount has not been set yet, so this first round runs with zero and must leave the
    // container empty.
    EXPECT_TRUE(prompt->Execute());
    prompt->Finish();
    EXPECT_TRUE(boosts->discounts.empty()) << "a zero discount adds nothing";
    prompt->discount = 0.3f;
    EXPECT_TRUE(prompt->Execute());
    // Five steps give a delayed effect time to appear; neither a discount nor a scene load may
    // follow from Execute alone.
    road.sim->steps(5);
    EXPECT_TRUE(boosts->discounts.empty());
    EXPECT_TRUE(road.loads.empty());
    prompt->Finish();
    // The entry is found under the prompt's swrveId, and the modifier read back is the discount as
    // given, 0.3, not the 0.7 that would remain of the price.
    EXPECT_FLOAT_EQ(boosts->GetDiscountModifier("pack_starter"), 0.3f);
}

}  // namespace igm_navigation_test

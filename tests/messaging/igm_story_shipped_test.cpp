// The shipped main menu's story graph: a new player is greeted with the first story message, Yes
// starts the latest floor after reporting the popup, and a player who has seen it (or whose
// legacy messages already greeted them) is not greeted again.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_session.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "core/localization.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace igm_story_shipped_test {

constexpr const char* kPanel = "Panel_IGMNode_Story";

// The shipped game on the main menu, with the stored texts given; every scene load is noted.
struct StoryMenu {
    explicit StoryMenu(const std::map<std::string, std::string>& stored = {}) {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
        for (const auto& [key, value] : stored) sim->prefs().set_string(key, value);
        sim->start();
        sim->engine().add_scene_loaded([this](const std::string& name, eng::LoadMode) { loads.push_back(name); });
        if (!sim->load_scene_now("MainMenu")) ADD_FAILURE() << "no MainMenu";
    }
    bool PanelShown() const {
        eng::Object* panel = sim->world().find(kPanel, true);
        return panel && panel->active_in_hierarchy();
    }
    std::string Label(const std::string& child) const {
        eng::Object* o = sim->world().find(std::string(kPanel) + "/" + child, true);
        auto* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    void Press(const char* button) {
        eng::Object* o = sim->world().find(std::string(kPanel) + "/" + button);
        ASSERT_NE(o, nullptr) << button;
        sim->world().send_message(o, "OnClick");
    }
    std::string Stored(const char* key) const { return sim->prefs().get_string(key); }

    std::unique_ptr<eng::Sim> sim;
    std::vector<std::string> loads;
};

TEST(ShippedStoryGraph, YesStartsTheLatestFloorAfterThePopupTimedFromThePanel) {
    StoryMenu menu;
    qs_analytics_test::AnalyticsSession analytics(*menu.sim);
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    ASSERT_TRUE(menu.sim->step_until([&] { return menu.PanelShown(); }, 120)) << "the greeting shows";
    const double shownAt = menu.sim->clock().real_time_since_startup();
    EXPECT_EQ(menu.Label("Label_TITLE"), qs::Localization::Localize("IGM_CHAR_MENTOR"));
    EXPECT_EQ(menu.Label("Label_MESSAGE"), qs::Localization::Localize("IGM_STORY001"));
    EXPECT_NE(menu.Label("Label_MESSAGE"), "IGM_STORY001") << "English has the text";
    // The offer graph counts the same showing as a visit.
    EXPECT_EQ(menu.Stored("IGMState"), R"({"MainMenuVisit":1,"Story001":1})") << "counted as it shows";
    EXPECT_EQ(menu.Stored("IGMStateUpgraded"), "True");

    menu.sim->steps(6);  // about 0.1 s
    menu.loads.clear();
    menu.Press("Button_YES");
    const double pressedAt = menu.sim->clock().real_time_since_startup();
    ASSERT_TRUE(
        menu.sim->step_until([&] { return !menu.loads.empty() && menu.loads.back() == "Lighthouse_Floor1"; }, 2000));
    EXPECT_EQ(menu.loads, (std::vector<std::string>{"LoadingMap", "Lighthouse", "Lighthouse_Floor1"}));

    int popups = 0;
    for (const qs::RecordedAnalyticsEvent& event : analytics.Named()) {
        if (event.name.rfind("Tutorial.IGM_", 0) != 0) continue;
        ++popups;
        EXPECT_EQ(event.name, "Tutorial.IGM_Story001");
        // From the save node to the action node: the wait before the press and the button's
        // 0.2 s, not the time since start-up nor the button's delay alone.
        const double viewed = std::stod(qs_analytics_test::AttributeValue(event, "time_viewed"));
        EXPECT_NEAR(viewed, pressedAt - shownAt + 0.2, 0.06);
    }
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu.Stored("IGMState"), R"({"MainMenuVisit":1,"Story001":1})") << "the answer counts nothing more";
    EXPECT_TRUE(menu.sim->unclaimed_errors().empty());
}

TEST(ShippedStoryGraph, NoClosesThePanelAndEachShowingOfTheCharacterScreenAsksAgain) {
    std::string state;
    {
        StoryMenu menu;
        ASSERT_TRUE(menu.sim->step_until([&] { return menu.PanelShown(); }, 120));
        menu.sim->steps(6);
        menu.loads.clear();
        menu.Press("Button_NO");
        menu.sim->steps(32);
        EXPECT_FALSE(menu.PanelShown());
        EXPECT_TRUE(menu.loads.empty()) << "no floor starts";
        state = menu.Stored("IGMState");
        EXPECT_EQ(state, R"({"MainMenuVisit":1,"Story001":1})");

        // Seen, the character screen shown again does not bring it back; forgotten, it does.
        eng::World& world = menu.sim->world();
        auto showCharacterAgain = [&] {
            world.send_message(world.find("Button_JumpToSupplies"), "OnClick");
            menu.sim->steps(8);
            world.send_message(world.find("Button_JumpToCharacter"), "OnClick");
            menu.sim->steps(64);
        };
        showCharacterAgain();
        EXPECT_FALSE(menu.PanelShown());
        world.find("IGM_StoryGraph")->get<qs::IGMSaveData>()->Clear();
        showCharacterAgain();
        EXPECT_TRUE(menu.PanelShown());
    }
    StoryMenu again(std::map<std::string, std::string>{{"IGMState", state}, {"IGMStateUpgraded", "True"}});
    again.sim->steps(128);
    EXPECT_FALSE(again.PanelShown());
    EXPECT_EQ(again.Stored("IGMState"), R"({"MainMenuVisit":2,"Story001":1})") << "only the visit counts again";
}

TEST(ShippedStoryGraph, ALegacyMainMenuGreetingAlreadyShownKeepsTheStoryPanelAway) {
    StoryMenu menu(std::map<std::string, std::string>{
        {"IGM_SaveStr",
         "Version:4~IGMAlwaysPass|IGMInform|ExtraID||Frequency|0|FiresOnce|True|Downtime|0|"
         "FloorsOfTrue|0|TriggerPoint|MainMenuEntry"}});
    menu.sim->steps(128);
    EXPECT_FALSE(menu.PanelShown());
    EXPECT_EQ(menu.Stored("IGMState"), R"({"MainMenuVisit":1,"Story001":1,"Story002":1})");
    EXPECT_EQ(menu.Stored("IGMStateUpgraded"), "True");
    EXPECT_TRUE(menu.sim->unclaimed_errors().empty());
}

}  // namespace igm_story_shipped_test

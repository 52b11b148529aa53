// The scene side of the legacy messages: the GUI root registering the panel templates, the panels
// reporting whether a message is open, the tutorial panel, and the menu screens' triggers.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/make_asset.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "messaging/legacy/igm_interface_components.hpp"
#include "tests/messaging/igm_fixture.hpp"

namespace igm_test {
namespace {

using Menu = qs::IGMMenuTrigger::MenuTriggerEnum;

// Parallel to kMenuNames and to the triggers in MenuRecords: index i names the same menu in all
// three, so index 1 is Screen_Gears, GearsMenu and GEARS_ENTRY. Reordering one list means
// reordering the others.
const char* kScreens[] = {"Screen_Main", "Screen_Gears", "Screen_Weapons", "Screen_Dojo", "Screen_Supplies"};
const char* kMenuNames[] = {"MainMenu", "GearsMenu", "WeaponsMenu", "DojoMenu", "SuppliesMenu"};

// A menu whose "UI" root holds both templates with their panels, a tutorial panel beside it, and
// one screen per menu trigger; `activeScreen` is shown as the scene starts.
struct ScreensSim {
    // Builds the scene as JSON text, starts it and takes one step before looking up the manager.
    // With `manager` false the InGameMessaging root is left out and the member stays null.
    explicit ScreensSim(const std::string& records, bool manager = true, const std::string& activeScreen = "") {
        register_game_types();
        std::string templates = kTemplates;
        // Each kind carries the closing quote and braces of its component, so the inserted text
        // ends as `"panelType": "OnlyOK"}}` and the list around it stays valid JSON.
        for (const char* kind : {"OnlyOK\"}}", "YesNoChoice\"}}"}) {
            const std::string panel = std::string(R"({"type": "ui.Panel"})");
            // The OK template comes first in the text, so its widget panel is the first match from
            // position 0; the other search starts at the YesNo template's name. Both positions are
            // looked up anew on each turn, since the first insertion shifts the text behind it.
            const size_t at = templates.find(panel, kind[0] == 'O' ? 0 : templates.find("Panel_IGMTemplate_YesNo"));
            templates.insert(at + panel.size(),
                             R"(, {"type": "messaging.IGMPanel", "fields": {"panelType": ")" + std::string(kind));
        }
        std::string scene = R"({"roots": [)";
        if (manager)
            scene += R"({"name": "InGameMessaging", "components": [{"type": "messaging.IGMManager",
                "fields": {"allInGameCharacters": [{"uniqueName": "mentor"}], "eventSources": )" +
                     records + "}}]},";
        // The tutorial panel starts inactive, so opening it is left to the test and does not
        // disturb the manager's open flag during the start.
        scene += R"({"name": "UI", "components": [{"type": "messaging.IGMGUIRoot"}], "children": [)" + templates +
                 R"(]}, {"name": "TutorialPanel", "active": false, "components": [{"type": "ui.Panel"},
                 {"type": "messaging.IGMTutorialPanel"}]})";
        // The default empty `activeScreen` equals none of the names, so the five screens then
        // start hidden.
        for (int i = 0; i < 5; ++i)
            scene += std::string(R"(, {"name": ")") + kScreens[i] + R"(", "active": )" +
                     (activeScreen == kScreens[i] ? "true" : "false") +
                     R"(, "components": [{"type": "messaging.IGMMenuTrigger", "fields": {"whichMenu": ")" +
                     kMenuNames[i] + R"("}}]})";
        scene += "]}";
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Menu.json", scene},
                   {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        sim->start();
        sim->step();
        this->manager = IGMManager::GetFromInGameMessaging();
    }
    // Passing true makes the look-up reach inactive objects as well, which Show needs in order to
    // switch a hidden screen or template on.
    eng::Object* Find(const std::string& path) const { return sim->world().find(path, true); }
    void Show(const std::string& path, bool on) {
        eng::Object* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        o->set_active(on);
    }
    // Reads the object's own active flag, not its parents'. A path that finds nothing counts as
    // not shown.
    bool Shown(const std::string& path) const {
        eng::Object* o = Find(path);
        return o && o->active_self();
    }
    // An empty string stands both for no manager and for no action awaiting an answer, so tests
    // that rely on it check the manager first.
    std::string Awaiting() const {
        return manager && manager->actionAwaitingResponse ? manager->actionAwaitingResponse->SwrveID : "";
    }
    // Used as a pass counter: a menu's pass saves the preferences once, even where the panel is of
    // no interest.
    int Saves() const { return sim->prefs().save_count(); }

    std::unique_ptr<eng::Sim> sim;
    IGMManager* manager = nullptr;
};

// Each record takes its menu's name as its id, so Awaiting tells which screen's pass ran. The
// chain record comes last and closes the list after the loop's trailing comma; it answers to
// "More" and to no menu.
std::string MenuRecords() {
    const char* triggers[] = {"MAINMENU_ENTRY", "GEARS_ENTRY", "WEAPONS_ENTRY", "DOJO_ENTRY", "SUPPLIES_ENTRY"};
    std::string records = "[";
    for (int i = 0; i < 5; ++i) records += Record(kMenuNames[i], "ALWAYS_PASS", triggers[i], 1, "INFORM") + ",";
    return records + Record("More", "CHAIN", "More", 1, "INFORM") + "]";
}

}  // namespace

// Two rules meet here. Ok2 replaces Ok1 although it is inactive, so the walk covers hidden
// children and a later panel overwrites an earlier one. NoWidget is the last YesNoChoice but has
// no ui.Panel beside it, so Choice stays registered.
TEST(IGMGUIRoot, RegistersTheLastPanelOfEachKindThatHasAWidgetPanel) {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", R"({"roots": [
                 {"name": "InGameMessaging", "components": [{"type": "messaging.IGMManager"}]},
                 {"name": "Root", "components": [{"type": "messaging.IGMGUIRoot"}], "children": [
                   {"name": "Ok1", "components": [{"type": "ui.Panel"}, {"type": "messaging.IGMPanel"}]},
                   {"name": "Choice", "components": [{"type": "ui.Panel"},
                     {"type": "messaging.IGMPanel", "fields": {"panelType": "YesNoChoice"}}]},
                   {"name": "Ok2", "active": false, "components": [{"type": "ui.Panel"}, {"type": "messaging.IGMPanel"}]},
                   {"name": "NoWidget", "components": [
                     {"type": "messaging.IGMPanel", "fields": {"panelType": "YesNoChoice"}}]}]}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.step();
    IGMManager* manager = IGMManager::GetFromInGameMessaging();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->okTemplate.get(), sim.world().find("Root/Ok2", true)->get<eng::ui::Panel>());
    EXPECT_EQ(manager->choiceTemplate.get(), sim.world().find("Root/Choice", true)->get<eng::ui::Panel>());
}

// Follows one flag, isIGMPanelEnabled, through both sorts of panel. The steps build on each other:
// the flag the tutorial panel leaves set is what holds the chain back further down.
TEST(IGMPanels, PlainPanelsReportOpenAndClosedTheTutorialPanelOnlyResetsTheTutorial) {
    ScreensSim s(MenuRecords());
    ASSERT_NE(s.manager, nullptr);
    s.Show("Screen_Main", true);
    s.sim->step();
    ASSERT_TRUE(s.Shown("UI/Panel_IGMTemplate_OK")) << "the registered template shows";
    EXPECT_TRUE(s.manager->isIGMPanelEnabled);
    // No step follows: the panel reports its closing as it is deactivated.
    s.Show("UI/Panel_IGMTemplate_OK", false);
    EXPECT_FALSE(s.manager->isIGMPanelEnabled);

    // A tutorial panel opened and closed leaves the flag set and the stages reset, unsaved.
    auto* stage = eng::make_asset<qs::TutorialStage>();
    // Completing the stage takes it out of Inactive, so finding it Inactive later proves a reset.
    stage->successEvents = {eng::make_asset<qs::TutorialSuccessEvent>()};
    stage->Complete();
    eng::Object* holder = s.sim->world().create_object("Tutorial");
    // The holder is inactive while the component is added, so the stage is already in the list
    // when the manager becomes active.
    holder->set_active(false);
    auto* tutorial = holder->add<qs::TutorialManager>();
    tutorial->tutorialStages.push_back(stage);
    holder->set_active(true);
    s.sim->step();
    // Written after the tutorial manager's first step, so a save made by the reset would overwrite
    // this text and be noticed.
    s.sim->prefs().set_string("TutorialState", "untouched");
    s.Show("TutorialPanel", true);
    EXPECT_TRUE(s.manager->isIGMPanelEnabled);
    s.Show("TutorialPanel", false);
    EXPECT_TRUE(s.manager->isIGMPanelEnabled);
    EXPECT_EQ(stage->State, qs::TutorialStage::Phase::Inactive);
    EXPECT_EQ(s.sim->prefs().get_string("TutorialState"), "untouched");

    // So a chain waits until a plain panel closes.
    s.manager->TriggerChainAction("More");
    s.sim->steps(3);
    EXPECT_FALSE(s.Shown("UI/Panel_IGMTemplate_OK"));
    // Opening and closing a plain panel clears the flag, and the waiting chain follows on the next
    // step. The YesNo template serves here because the chain's own message uses the OK one.
    s.Show("UI/Panel_IGMTemplate_YesNo", true);
    s.Show("UI/Panel_IGMTemplate_YesNo", false);
    s.sim->step();
    EXPECT_TRUE(s.Shown("UI/Panel_IGMTemplate_OK"));
    EXPECT_EQ(s.Awaiting(), "More");
    // Only a button the fill set up answers.
    s.sim->world().create_object("Stray")->add<qs::IGMButton>()->OnClick();
    EXPECT_EQ(s.Awaiting(), "More");

    // A plain panel that goes with its scene clears the flag.
    ASSERT_TRUE(s.manager->isIGMPanelEnabled);
    // Loading another scene takes the open panel away without an explicit close, while the manager
    // survives. Were the flag left set, later chains would wait for a panel that no longer exists.
    ASSERT_TRUE(s.sim->load_scene_now("Empty"));
    s.sim->step();
    ASSERT_EQ(IGMManager::GetFromInGameMessaging(), s.manager);
    EXPECT_FALSE(s.manager->isIGMPanelEnabled);
}

// Each screen is opened twice, because a trigger that ran only on its first showing would pass a
// single round.
TEST(IGMMenuTrigger, EachScreenRunsItsMenusPassEveryTimeItOpens) {
    ScreensSim s(MenuRecords());
    ASSERT_NE(s.manager, nullptr);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kMenuNames[i]);
        s.Show(kScreens[i], true);
        EXPECT_EQ(s.Awaiting(), "") << "not before the next timer phase";
        s.sim->step();
        EXPECT_EQ(s.Awaiting(), kMenuNames[i]);
        // Clearing the awaiting action and hiding the panel makes the second opening prove itself:
        // otherwise the id left from the first would satisfy the check.
        s.manager->actionAwaitingResponse = nullptr;
        s.Show("UI/Panel_IGMTemplate_OK", false);
        s.Show(kScreens[i], false);
        s.Show(kScreens[i], true);
        s.sim->step();
        EXPECT_EQ(s.Awaiting(), kMenuNames[i]) << "opened again";
        s.manager->actionAwaitingResponse = nullptr;
        s.Show("UI/Panel_IGMTemplate_OK", false);
        s.Show(kScreens[i], false);
    }

    // Closed before its call it still runs the pass; gone, it does not.
    int before = s.Saves();
    s.Show("Screen_Gears", true);
    s.Show("Screen_Gears", false);
    s.sim->step();
    EXPECT_EQ(s.Saves(), before + 1);
    before = s.Saves();
    s.Show("Screen_Gears", true);
    // Destroying the screen drops its scheduled call, so the count stays put; two steps leave room
    // for a late one.
    s.sim->world().destroy(s.Find("Screen_Gears"));
    s.sim->steps(2);
    EXPECT_EQ(s.Saves(), before);
}

TEST(IGMMenuTrigger, AScreenShownAsItsSceneStartsShowsTheChosenMessage) {
    // The first false after the empty strings asks for a two-button message, which is why the
    // YesNo template is expected below.
    ScreensSim s("[" + Record("Ask", "ALWAYS_PASS", "DOJO_ENTRY", 1, "INFORM", "", "", false, false) + "]", true,
                 "Screen_Dojo");
    ASSERT_NE(s.manager, nullptr);
    s.sim->step();
    EXPECT_TRUE(s.Shown("UI/Panel_IGMTemplate_YesNo"));
    EXPECT_EQ(s.Awaiting(), "Ask");
    EXPECT_TRUE(s.manager->allEvents.at(0).daCondition->HasFired());
}

// Opens and closes each kind of component with no manager in the scene. They must tolerate its
// absence: no error is logged, and the missing save key shows that no pass stored its state.
TEST(IGMInterfaceComponents, WithoutAManagerNothingHappens) {
    ScreensSim s("[]", false, "Screen_Gears");
    EXPECT_EQ(s.manager, nullptr);
    s.Show("UI/Panel_IGMTemplate_OK", true);
    s.Show("Screen_Main", true);
    s.sim->step();
    s.Show("UI/Panel_IGMTemplate_OK", false);
    s.Show("TutorialPanel", true);
    s.Show("TutorialPanel", false);
    s.sim->step();
    EXPECT_TRUE(s.sim->unclaimed_errors().empty());
    EXPECT_FALSE(s.sim->prefs().has(IGMManager::SaveKey));
}

}  // namespace igm_test

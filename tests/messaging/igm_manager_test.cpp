// The messaging manager: look-up and scheduling, choosing among the authored events, filling and
// answering the panels, chains, the main-menu deferral, a second manager, and authoring.
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/core/random.hpp"
#include "engine/world/engine.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/messaging/igm_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace igm_test {

// Checks that the request picks the method by kind and honours its delay. The sim runs 64 steps a
// second, so 0.5 s is 32 steps: after 31 the call is still pending, and after 33 it has run.
TEST(IGMManager, TheFloorCompleteMessageIsScheduledByKindAfterItsDelay) {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", R"({"roots": [{"name": "InGameMessaging", "components": [
                   {"type": "messaging.IGMManager"}]}]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.step();
    qs::IGMManager* messaging = qs::IGMManager::GetFromInGameMessaging();
    ASSERT_NE(messaging, nullptr);
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "floor");
        messaging->RequestFloorCompleteIGM(0.5f, endless);
        // Both names are checked each time, so a request that scheduled the two kinds together
        // would fail.
        EXPECT_EQ(messaging->is_invoking("OnEndlessComplete"), endless);
        EXPECT_EQ(messaging->is_invoking("OnFloorComplete"), !endless);
        sim.steps(31);
        EXPECT_TRUE(messaging->is_invoking(endless ? "OnEndlessComplete" : "OnFloorComplete"));
        sim.steps(2);
        EXPECT_FALSE(messaging->is_invoking("OnEndlessComplete") || messaging->is_invoking("OnFloorComplete"));
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
    // The Empty scene has no InGameMessaging object, so the manager found afterwards can only be
    // the one carried over.
    ASSERT_TRUE(sim.load_scene_now("Empty"));
    EXPECT_EQ(qs::IGMManager::GetFromInGameMessaging(), messaging) << "kept across scene loads";
}

// The records are laid out to catch wrong choices: P3 comes first in the list but has the largest
// number, and Gear has the smallest number of all but another trigger. B spells its condition in
// lower case, so it can only win if condition names are matched without regard to case.
TEST(IGMManagerSelection, TheSmallestPriorityWinsAndTiesArePickedEvenly) {
    MessagingSim m("[" + Record("P3", "ALWAYS_PASS", "MAINMENU_ENTRY", 3, "INFORM") + "," +
                   Record("A", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "INFORM") + "," +
                   Record("B", "always_pass", "MAINMENU_ENTRY", 1, "INFORM") + "," +
                   Record("P2", "ALWAYS_PASS", "MAINMENU_ENTRY", 2, "INFORM") + "," +
                   Record("Gear", "ALWAYS_PASS", "GEARS_ENTRY", 0, "INFORM") + "]");
    ASSERT_EQ(m.manager->allEvents.size(), 5u);
    int a = 0, b = 0;
    // An even pick gives each about 200 of 400 with a standard deviation of 10, so the bound of
    // 150 lies five deviations out: a fair draw practically never fails it, while a clearly
    // lopsided one does.
    for (int run = 0; run < 400; ++run) {
        ASSERT_TRUE(m.manager->OnMainMenuEntry());
        const std::string chosen = m.Awaiting();
        a += chosen == "A";
        b += chosen == "B";
    }
    EXPECT_EQ(a + b, 400) << "never a larger priority number, nor another trigger's event";
    EXPECT_GT(a, 150);
    EXPECT_GT(b, 150);

    // A lone candidate draws nothing; none at all is a false pass.
    const eng::Random::State before = m.sim->engine().random().state();
    m.manager->OnGearsMenuEntry();
    EXPECT_EQ(m.Awaiting(), "Gear");
    EXPECT_EQ(m.sim->engine().random().state(), before);
    // No record names the tower trigger, so the pass has no candidate and reports false.
    EXPECT_FALSE(m.manager->OnTowerEntry(1, 1));
}

// Goes through the reasons why an event that always passes may still show nothing: downtime after
// firing, a shop that holds the pass back, an event already used up, and the endless pass.
TEST(IGMManagerSelection, FiringStartsDowntimeAndHeldBackOrEndlessPassesShowNothing) {
    MessagingSim m("[" + Record("Floor", "ALWAYS_PASS", "FLOOR_COMPLETE", 1, "INFORM") + "," +
                   Record("GearsOnce", "ALWAYS_PASS", "GEARS_ENTRY", 1, "INFORM", "", "", true, false) + "]");
    m.manager->eventSources[0].downtime = 2;
    // The downtime was changed in the authored source, so the events are built again from it. The
    // reference below is taken after this, so that it names the condition the passes work on.
    m.manager->InitialiseEvents();
    qs::IGMCondition& floor = *m.manager->allEvents[0].daCondition;
    floor.FloorDowntime = 2;
    m.manager->OnFloorComplete();
    EXPECT_EQ(m.Awaiting(), "Floor");
    EXPECT_TRUE(floor.HasFired());
    EXPECT_EQ(floor.GetRemainingDowntime(), 2);
    // Cleared by hand because a pass that shows nothing leaves the previous action awaiting, and
    // the old "Floor" would hide the result.
    m.manager->actionAwaitingResponse = nullptr;
    m.manager->OnFloorComplete();
    EXPECT_EQ(m.Awaiting(), "") << "in downtime";

    // The gear shop's own prompt holds back the pass it opened: the fires-once event is used up.
    m.Hide();
    m.Gear()->suppressIGM = true;
    m.manager->OnGearsMenuEntry();
    // The pass uses up the shop's request, so it holds back one pass and not the following ones.
    EXPECT_FALSE(m.Gear()->DoesSuppressIGM());
    EXPECT_EQ(m.Awaiting(), "");
    EXPECT_FALSE(m.Shown("Panel_IGMTemplate_OK"));
    // This time the shop no longer interferes. The message still stays away because the held-back
    // pass had already marked the event as fired.
    m.manager->OnGearsMenuEntry();
    EXPECT_EQ(m.Awaiting(), "") << "fired once already";

    // Puts the condition's stored state back first, so the firing and downtime of the passes above
    // do not decide the result of the endless one.
    floor.Load(false, 0, 3);
    m.manager->OnEndlessComplete();
    EXPECT_FALSE(floor.conditionIsTrue);
    EXPECT_EQ(m.Awaiting(), "");
}

// The manager is created without any authored events, so the two purchase flags must be cleared by
// the pass itself and not as a side effect of showing a message.
TEST(IGMManagerSelection, TheFloorPassClearsTheProfilesFlagsOfTheFloorJustPlayed) {
    equip_test::EquipSim shop;
    auto* manager = shop.sim().world().create_object("InGameMessaging")->add<IGMManager>();
    shop.sim().step();
    shop.profile().SetHasMadeWeaponPurchase();
    shop.profile().SetHasMadeUpgradePurchase();
    manager->OnFloorComplete();
    EXPECT_FALSE(shop.profile().HasMadeWeaponPurchase());
    EXPECT_FALSE(shop.profile().HasMadeUpgradePurchase());
}

// Three records, one per menu, lead to three fills: an OK message from a known speaker, a
// two-button one, and one whose speaker is not in the character list. The last part takes a
// template away.
TEST(IGMManagerPanel, TheRecordsChoiceFillsTheMatchingTemplate) {
    MessagingSim m("[" + Record("Ok", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "INFORM", "", "", true) + "," +
                   Record("Choice", "ALWAYS_PASS", "GEARS_ENTRY", 1, "INFORM", "", "", false, true, "trainer") + "," +
                   Record("Nobody", "ALWAYS_PASS", "DOJO_ENTRY", 1, "INFORM", "", "", true, true, "ghost") + "]");
    // Lets the clock move off zero, so the start time compared below cannot match merely because
    // it was never set.
    m.sim->steps(10);
    m.manager->OnMainMenuEntry();
    ASSERT_TRUE(m.Shown("Panel_IGMTemplate_OK"));
    EXPECT_FALSE(m.Shown("Panel_IGMTemplate_YesNo"));
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Label_TITLE"), "IGM_CHAR_MENTOR");
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Label_MESSAGE"), "KEY_Ok");
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Button_OK/Label_OK"), "Got it");
    EXPECT_EQ(m.Find("Panel_IGMTemplate_OK/SPRITE_Portrait")->get<eng::ui::Sprite>()->sprite_name(), "mentor_face");
    EXPECT_FLOAT_EQ(m.manager->timeStartedIGM, m.sim->engine().clock().real_time_since_startup());
    // A positive amount per step means the tween runs forward, so the panel plays its opening and
    // not its closing.
    auto* tween = m.Find("Panel_IGMTemplate_OK")->get<eng::ui::Tween>();
    EXPECT_TRUE(tween->enabled()) << "played forward";
    EXPECT_GT(tween->amount_per_step(), 0);
    auto* button = m.Find("Panel_IGMTemplate_OK/Button_OK")->get<qs::IGMButton>();
    ASSERT_NE(button, nullptr);
    // The response on the button decides what a click reports to the manager, so it must match the
    // button's role in the template; the No button is checked likewise further down.
    EXPECT_EQ(button->response, Response::BR_Acknowledge);

    // The OK message has not been answered yet. A new pass does not wait for it but takes its
    // place as the action awaiting a response.
    m.manager->OnGearsMenuEntry();
    ASSERT_TRUE(m.Shown("Panel_IGMTemplate_YesNo"));
    EXPECT_EQ(m.Text("Panel_IGMTemplate_YesNo/Label_TITLE"), "IGM_CHAR_TRAINER");
    EXPECT_EQ(m.Text("Panel_IGMTemplate_YesNo/Button_YES/Label_YES"), "Yes");
    EXPECT_EQ(m.Text("Panel_IGMTemplate_YesNo/Button_NO/Label_NO"), "No");
    EXPECT_EQ(m.Find("Panel_IGMTemplate_YesNo/Button_NO")->get<qs::IGMButton>()->response, Response::BR_Negative);
    EXPECT_EQ(m.Awaiting(), "Choice") << "the newest shown replaces the one awaiting";

    m.Hide();
    // Empties the log so that the count below covers the unknown speaker's pass alone.
    m.sim->clear_log();
    m.manager->OnDojoMenuEntry();
    EXPECT_TRUE(m.Shown("Panel_IGMTemplate_OK")) << "an unknown speaker still shows";
    // Without a character the title is left blank and the button falls back to "Ok", where the
    // mentor's message above had "Got it".
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Label_TITLE"), "");
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Button_OK/Label_OK"), "Ok");
    int warnings = 0;
    for (const eng::LogRecord& r : m.sim->log())
        warnings += r.level == eng::LogLevel::Warning && r.text.find("\"ghost\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // Without both templates nothing shows, but the action still awaits.
    m.Hide();
    // The YesNo template is removed although the next message needs only the OK one: the manager
    // asks for both before it shows either.
    m.sim->world().destroy_now(m.Find("Panel_IGMTemplate_YesNo"));
    m.manager->OnMainMenuEntry();
    EXPECT_FALSE(m.Shown("Panel_IGMTemplate_OK"));
    EXPECT_EQ(m.Awaiting(), "Ok");
    EXPECT_TRUE(m.sim->unclaimed_errors().empty());
}

// Choosing the event and showing its action are separate steps. The pass returns true and marks
// the event as fired before the action is found invalid, so a sale that cannot be shown still uses
// up its firing.
TEST(IGMManagerPanel, AnActionNotValidToShowShowsNothingButItsEventStaysFired) {
    MessagingSim m("[" + Record("Sale", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "DISCOUNT", "GEARS", "CAP") + "]");
    m.Gear()->discountValid = false;
    EXPECT_TRUE(m.manager->OnMainMenuEntry());
    EXPECT_TRUE(m.manager->allEvents[0].daCondition->HasFired());
    EXPECT_FALSE(m.Shown("Panel_IGMTemplate_OK"));
    EXPECT_EQ(m.Awaiting(), "");
}

TEST(IGMManagerPanel, ChildrenMissingFromATemplateAreSkipped) {
    MessagingSim m("[" + Record("Ok", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "INFORM") + "]");
    // The title and the button go, the message label stays. The fill must skip each missing child
    // on its own and carry on, which the filled label and the shown panel prove.
    m.sim->world().destroy_now(m.Find("Panel_IGMTemplate_OK/Label_TITLE"));
    m.sim->world().destroy_now(m.Find("Panel_IGMTemplate_OK/Button_OK"));
    m.manager->OnMainMenuEntry();
    EXPECT_TRUE(m.Shown("Panel_IGMTemplate_OK"));
    EXPECT_EQ(m.Text("Panel_IGMTemplate_OK/Label_MESSAGE"), "KEY_Ok");
    EXPECT_TRUE(m.sim->unclaimed_errors().empty());
}

// Each answer is checked twice, by the calls the gear shop noted and by the events the analytics
// session collected. The shop notes two calls for each gift that is run, the gift and then the
// prompt.
TEST(IGMManagerAnswers, OkRunsTheActionOnceAndReportsOnlyInTheTutorialPhase) {
    MessagingSim m("[" + Record("FirstFloorGift", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "GIFT", "GEARS", "CAP") + "," +
                   Record("Choice", "ALWAYS_PASS", "GEARS_ENTRY", 1, "GIFT", "GEARS", "VEST", false) + "]");
    qs_analytics_test::AnalyticsSession analytics(*m.sim);
    qs::AnalyticsSubmitter::StartTutorialActive() = true;
    m.manager->OnMainMenuEntry();
    // At 64 steps a second, 160 steps make the 2.5 that the time_viewed attribute must hold.
    m.sim->steps(160);  // 2.5 s
    m.Click("Panel_IGMTemplate_OK/Button_OK");
    // The first click clears the awaiting action, so the second finds nothing to answer: the shop
    // notes one gift and analytics one event.
    m.Click("Panel_IGMTemplate_OK/Button_OK");
    EXPECT_EQ(m.Gear()->calls, (std::vector<std::string>{"Gift CAP", "Prompt CAP"}));
    auto named = analytics.Named();
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].name, "Tutorial.IGM_FirstFloorGift");
    // The attributes are compared by position, so their order is part of what is fixed here. Only
    // the viewing time has its value checked.
    ASSERT_EQ(named[0].attributes.size(), 5u);
    EXPECT_EQ(named[0].attributes[0].first, "session_id");
    EXPECT_EQ(named[0].attributes[1], (std::pair<std::string, std::string>{"time_viewed", "2.5"}));
    EXPECT_EQ(named[0].attributes[2].first, "cumulative_game_time");
    EXPECT_EQ(named[0].attributes[3].first, "cumulative_mission_time");
    EXPECT_EQ(named[0].attributes[4].first, "cumulative_endlessmode_time");

    // Yes and No are not reported, nor OK outside the phase.
    m.Gear()->calls.clear();
    m.manager->OnGearsMenuEntry();
    m.Click("Panel_IGMTemplate_YesNo/Button_YES");
    EXPECT_EQ(m.Gear()->calls, (std::vector<std::string>{"Gift VEST", "Prompt VEST"}));
    m.manager->OnGearsMenuEntry();
    // A negative answer runs no gift, so the shop's list does not grow.
    m.Click("Panel_IGMTemplate_YesNo/Button_NO");
    qs::AnalyticsSubmitter::StartTutorialActive() = false;
    m.manager->OnMainMenuEntry();
    m.Click("Panel_IGMTemplate_OK/Button_OK");
    // Still the single event from the first OK. The call count adds up as 2 for Yes, 0 for No and
    // 2 for the last OK, which gives 4: outside the tutorial phase the action runs but goes
    // unreported.
    EXPECT_EQ(analytics.Named().size(), 1u);
    EXPECT_EQ(m.Gear()->calls.size(), 4u);
}

// Follows a chain from its trigger to its message: the OK answer runs the CHAIN action, the named
// chain waits while the panel flag is set, and the first step after the panel closes shows it.
TEST(IGMManagerChains, AChainWaitsForTheOpenPanelAndOnlyTheFirstOfANameShows) {
    MessagingSim m("[" + Record("Start", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "CHAIN", "", "More") + "," +
                   Record("More", "CHAIN", "More", 0, "INFORM") + "," + Record("More2", "CHAIN", "More", 0, "INFORM") +
                   "]");
    // Records with the CHAIN condition are kept in a list of their own, apart from the events that
    // menu and floor passes choose from.
    EXPECT_EQ(m.manager->allChainEvents.size(), 2u);
    m.manager->OnMainMenuEntry();
    // Called by hand in place of a panel's own report, so the test decides when the message counts
    // as open and when as closed.
    m.manager->OnIGMPanelEnable();
    m.Click("Panel_IGMTemplate_OK/Button_OK");
    EXPECT_EQ(m.Awaiting(), "");
    m.sim->steps(3);
    EXPECT_EQ(m.Awaiting(), "") << "the panel is still open";
    m.manager->OnIGMPanelDisable();
    m.sim->step();
    // More and More2 carry the same chain name and the same priority; the earlier one wins. The
    // empty actionAwaitingTrigger shows that the second is not queued behind it.
    EXPECT_EQ(m.Awaiting(), "More");
    EXPECT_EQ(m.manager->actionAwaitingTrigger, nullptr);

    m.manager->actionAwaitingResponse = nullptr;
    // "more" differs from "More" in case alone. Unlike condition names, which match in either
    // case, chain names must be exact, and an unknown name is ignored.
    m.manager->TriggerChainAction("more");
    m.manager->TriggerChainAction("Nothing");
    EXPECT_EQ(m.Awaiting(), "") << "chain names match exactly";
}

// A gift needs its shop. Answered in a scene without one, the action is kept in mDeferredAction
// and the main menu is loaded, where it can be completed.
TEST(IGMManagerDeferral, AGiftWithoutItsShopIsCompletedOnceInTheMainMenu) {
    MessagingSim m("[" + Record("Gift", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "GIFT", "GEARS", "CAP") + "]");
    ASSERT_TRUE(m.sim->load_scene_now("Shopless"));
    m.manager->OnMainMenuEntry();
    ASSERT_NE(m.manager->actionAwaitingResponse, nullptr);
    m.manager->DealWithResponse(Response::BR_Acknowledge);
    EXPECT_NE(m.manager->mDeferredAction, nullptr);
    m.sim->step();
    EXPECT_EQ(m.sim->world().active_scene(), "MainMenu");
    ASSERT_NE(m.Gear(), nullptr);
    // Reaching the menu is not enough: the shop is there, yet the gift waits until
    // CompleteMainMenuActions is called.
    EXPECT_TRUE(m.Gear()->calls.empty());
    m.manager->CompleteMainMenuActions();
    // The second call must find nothing left to do, or the player would receive the gift twice.
    m.manager->CompleteMainMenuActions();
    EXPECT_EQ(m.Gear()->calls, (std::vector<std::string>{"Gift CAP", "Prompt CAP"}));
}

// The main menu scene brings its own manager each time it loads, while the first survives from the
// earlier load. The newcomer exists until the end of the frame, and in that time it must not be
// served or touch the shared state.
TEST(IGMManagerLifecycle, ASecondManagerInALaterMenuIsNeverServedAndGoesAtTheFramesEnd) {
    MessagingSim m("[" + Record("Menu", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "INFORM") + "]");
    ASSERT_TRUE(m.sim->load_scene_now("MainMenu"));
    auto managers = m.sim->world().find_all<IGMManager>(true);
    ASSERT_EQ(managers.size(), 2u);
    // The order in which find_all lists the two is not relied on: the one that is not m.manager is
    // the second. It is held by a Ref, which reads as null once the object is gone, where a plain
    // pointer would dangle.
    eng::Ref<IGMManager> second(managers[1] == m.manager ? managers[0] : managers[1]);
    EXPECT_TRUE(second->destroying() || second->object().destroying());
    EXPECT_EQ(IGMManager::GetFromInGameMessaging(), m.manager);
    // A pass that reaches it meanwhile neither builds its events nor writes the saved state.
    m.sim->prefs().set_string(IGMManager::SaveKey, "kept");
    second->OnGearsMenuEntry();
    EXPECT_TRUE(second->allEvents.empty());
    EXPECT_EQ(m.sim->prefs().get_string(IGMManager::SaveKey), "kept");
    m.sim->step();  // its start step comes before the frame's end takes it
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(IGMManager::GetFromInGameMessaging(), m.manager);
    EXPECT_EQ(m.manager->allEvents.size(), 1u);
}

// A pass can reach a manager that was just added and has not had its start step. It must build the
// events on demand, and the start step must then leave them alone.
TEST(IGMManagerLifecycle, APassBeforeTheStartStepRunsOverTheBuiltEvents) {
    register_game_types();
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    auto* early = sim.world().create_object("InGameMessaging")->add<IGMManager>();
    // The event is authored before the first step, so it is in the sources when the early pass
    // builds its list.
    early->AddIGMEvent("Early", "ALWAYS_PASS", 1, 0, 0, true, "MAINMENU_ENTRY", "INFORM", "", "K", "", "", 0, 0, true);
    EXPECT_TRUE(early->OnMainMenuEntry());
    sim.step();
    EXPECT_EQ(early->allEvents.size(), 1u) << "built once";
    EXPECT_TRUE(early->allEvents[0].daCondition->HasFired()) << "the start step did not rebuild over the pass";
}

// Works on a bare manager without a sim, since authoring only changes its lists. The lambda
// returns the id the new source ended up with.
TEST(IGMManagerAuthoring, IdentifiersGrowAnUnderscorePerMatchInOneWalk) {
    IGMManager manager;
    auto add = [&](const std::string& id) {
        manager.AddIGMEvent(id, "ALWAYS_PASS", 0, 0, 0, true, "FLOOR_COMPLETE", "INFORM", "", "COPY", "", "", 0, 0,
                            true);
        return manager.eventSources.back().swrveID;
    };
    add("A");
    add("A_");
    // One walk over "A" and "A_": the first matches and makes the id "A_", the second matches that
    // and makes it "A__".
    EXPECT_EQ(add("A"), "A__");
    // Starts a new round of authoring: ids from the first round no longer count, so "A_" and "A"
    // can be taken again below.
    manager.BeginRepopulation();
    add("A_");
    add("A");
    // The list now holds "A_" before "A". The walk passes "A_" while the id is still "A", then
    // matches "A" and grows it to "A_". The earlier entry is not looked at again, so two sources
    // share that id: the result depends on the order of authoring.
    EXPECT_EQ(add("A"), "A_") << "the walk does not restart";
    EXPECT_EQ(add(""), "COPY") << "the copy key stands in";

    // The stored name has mixed case and the look-up is in lower case, so speakers are found
    // without regard to case.
    manager.allInGameCharacters.push_back({"MenTor"});
    ASSERT_NE(manager.FindCharacter("mentor"), nullptr);
    EXPECT_EQ(manager.FindCharacter("nobody"), nullptr);
}

}  // namespace igm_test

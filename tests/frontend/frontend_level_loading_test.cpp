// The buttons that change scenes: the fight button's checks and countdown, the continue and
// restart buttons, the scene-loading buttons and the ways back to the character screen.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_session.hpp"

#include <string>
#include <utility>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_level_loading.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "goals/challenge_mgr.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

// Set before a press; the refreshes just before a level loads replace them.
void MarkAnalyticsIdsStale() {
    // The refresh checks compare only against this marker, so whatever a refresh writes counts,
    // even an empty list. Call this before the press; otherwise both checks report a refresh that
    // never happened.
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
    qs::AnalyticsSubmitter::EquippedItemSwrveIDs() = {"stale"};
}
bool DojoIdsRefreshed() { return qs::AnalyticsSubmitter::AttackPowerSwrveID() != "stale"; }
bool ItemIdsRefreshed() { return qs::AnalyticsSubmitter::EquippedItemSwrveIDs() != std::vector<std::string>{"stale"}; }

using qs::AnalyticsSubmitter;
using qs::FrontendMenuBridge;
using qs::LevelManager;
using Screen = FrontendMenuBridge::StartingScreen;

// A jump button of the test's main menu, counting its presses.
struct LoadingJumpCounter : eng::Behaviour {
    // The count lives on the scene's component, so a freshly loaded menu starts again from 0 and
    // only presses made after that load are seen.
    int presses = 0;
    void OnClick() { ++presses; }
    // Binding the method under this name is what lets a click sent by name reach the counter.
    static void describe(eng::TypeBuilder<LoadingJumpCounter>& b) { b.method("OnClick", &LoadingJumpCounter::OnClick); }
};

// The progress fixture's campaign ("Lighthouse": floor 0 open, floors 1 and 2 locked) with the
// tower scene, a main menu with two jump buttons and the results mediator, the arcade menu and a
// scene to add; every scene load is noted.
struct LoadingRoad {
    // Each road builds its own sim, so rows of a table do not share progress or loads. Without the
    // router no bridge is created and the pointer stays null; without the profile the tests find a
    // null profile.
    explicit LoadingRoad(bool router = true, bool withProfile = true) {
        // The type has to be registered before a scene naming it is loaded, or the menu's two jump
        // buttons could not be built with their counters.
        eng::register_type<LoadingJumpCounter>("test.LoadingJumpCounter");
        progress_test::ProgressSetup s;
        s.profile = withProfile;
        s.files = {
            {"scenes/Lighthouse.json", R"({"roots": [{"name": "Tower"}]})"},
            {"scenes/ArcadeMode.json", R"({"roots": [{"name": "Arcade"}]})"},
            {"scenes/Extra.json", R"({"roots": [{"name": "ExtraRoot"}]})"},
            {"scenes/MainMenu.json", R"({"roots": [
                {"name": "Button_JumpToSupplies", "components": [{"type": "test.LoadingJumpCounter"}]},
                {"name": "Button_JumpToCharacter", "components": [{"type": "test.LoadingJumpCounter"}]},
                {"name": "CustomisationCentral", "components": [{"type": "frontend.FrontendRewardMediator"}]}]})"},
        };
        // The manager and the profile are looked up only after the sim has started, because
        // starting it is what sets them up.
        sim = progress_test::start(s);
        levels = LevelManager::Instance();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        qs::LevelProgressionData::Unlock(0, 0, 0, 0);
        // The callback captures this, so a road must stay where it was built: a moved road would
        // leave the callback writing to the old object. Loads are noted in order with their mode,
        // and those made during start come too early to be listed.
        sim->engine().add_scene_loaded(
            [this](const std::string& name, eng::LoadMode mode) { loads.emplace_back(name, mode); });
        if (router) {
            eng::Object* o = sim->world().create_object("MenuBridge");
            bridge = o->add<FrontendMenuBridge>();
        }
        // Gives the new bridge a frame to start before a test presses anything.
        sim->step();
    }
    template <class T>
    T* Button() {
        // The object is made persistent before the component can load anything, since a load that
        // replaces the scene would otherwise destroy it and leave the returned pointer dangling.
        // The step taken here is over before the press, so it does not count towards any
        // countdown.
        eng::Object* o = sim->world().create_object("Button");
        sim->world().mark_persistent(o);  // watched across the loads it makes
        T* button = o->add<T>();
        sim->step();  // started
        return button;
    }
    // Frames from now until the condition holds; -1 when it never does in 100.
    template <class Pred>
    int FramesUntil(Pred pred) {
        // Steps first and tests afterwards, so the count starts at 1. A condition that already
        // holds when this is called still costs a frame and returns 1.
        for (int frame = 1; frame <= 100; ++frame) {
            sim->step();
            if (pred()) return frame;
        }
        return -1;
    }
    int Loads(const std::string& scene) const {
        int n = 0;
        // The comparison adds 1 or 0 for each noted load. The mode is ignored, so additive and
        // replacing loads count alike.
        for (const auto& [name, mode] : loads) n += name == scene;
        return n;
    }
    int Presses(const char* button) {
        eng::Object* o = sim->world().find(button);
        // A missing button gives -1, which keeps "the scene has no such button" apart from "the
        // button was not pressed".
        return o ? o->get<LoadingJumpCounter>()->presses : -1;
    }

    // The road owns only the sim; the three raw pointers below are borrowed from its world and
    // must not be used after it is gone.
    std::unique_ptr<eng::Sim> sim;
    LevelManager* levels = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    FrontendMenuBridge* bridge = nullptr;
    std::vector<std::pair<std::string, eng::LoadMode>> loads;
};

TEST(FrontendLoadLevel, OnlyAFloorTheManagerCanLoadIsStarted) {
    struct Row {
        const char* tower;
        int floor;
        bool opens;
    };
    // The refusals are an unnamed tower, a negative floor and a locked floor of a real tower; only
    // the open floor 0 is accepted.
    const Row rows[] = {{"", 0, false}, {"Lighthouse", -1, false}, {"Lighthouse", 1, false}, {"Lighthouse", 0, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "tower '" << row.tower << "' floor " << row.floor);
        LoadingRoad road;
        ASSERT_TRUE(road.levels && road.profile);
        // Claims this one error in advance, so that the check for unclaimed errors at the end of
        // the row still catches any other.
        road.sim->expect_error("ChallengeMgr has no challenge factory");  // none is needed to ask for the mode
        eng::Object* challengesObject = road.sim->world().create_object("Challenges");
        // Kept across the floor's load, as the game's own challenge manager is, so that it can be
        // read after the load it asked for.
        road.sim->world().mark_persistent(challengesObject);
        auto* challenges = challengesObject->add<qs::ChallengeMgr>();
        road.sim->step();
        auto* button = road.Button<qs::FrontendLoadLevel>();
        button->SetLevelToLoadData(row.tower, row.floor, qs::LevelType::Normal);
        button->NeedItemUpdate = true;
        // A quarter second is 16 frames, so the 40 steps below cover the countdown and the loads
        // that follow it.
        button->delay = 0.25f;
        button->onSuccess.emplace_back();
        // Five seconds are 320 frames, far beyond the 40 run here, so the success entry is armed
        // by the press but does not come due within the row.
        button->onSuccess.back().delay.time = 5;
        // Locked beforehand so that the press has something to release: an accepted press unlocks
        // it and a refused one must leave it locked.
        road.profile->SetLevelHealthLock();
        qs_analytics_test::AnalyticsSession analytics(*road.sim);
        AnalyticsSubmitter::EquippedPerkSwrveIDs() = {"stale"};
        MarkAnalyticsIdsStale();

        button->OnClick();
        // No frame has run since the press, so everything checked up to the stepping below is done
        // inside OnClick itself, and a refused press must do none of it.
        EXPECT_EQ(button->transiting, row.opens);
        EXPECT_EQ(button->onSuccess[0].delay.IsSet(), row.opens);
        EXPECT_EQ(road.profile->IsLevelHealthLocked(), !row.opens);
        // The perk list has to become empty, not merely lose its marker.
        EXPECT_EQ(AnalyticsSubmitter::EquippedPerkSwrveIDs().empty(), row.opens) << "perk ids refreshed";
        EXPECT_EQ(DojoIdsRefreshed(), row.opens);
        EXPECT_EQ(ItemIdsRefreshed(), row.opens);
        // False for the accepted floor too: the mode is asked for later, when the countdown has
        // ended and the level loads.
        EXPECT_FALSE(challenges->ChallengeModeRequested);
        road.sim->steps(40);
        // An accepted floor loads the loading scene once and the tower once; a refused one loads
        // neither and stays in the campaign scene.
        EXPECT_EQ(road.Loads("LoadingMap"), int(row.opens));
        EXPECT_EQ(road.Loads("Lighthouse"), int(row.opens));
        EXPECT_EQ(road.sim->engine().active_scene(), row.opens ? "Lighthouse" : "Campaign");
        if (!row.opens) {
            EXPECT_FALSE(button->transiting) << "still pressable";
        } else {
            EXPECT_TRUE(challenges->ChallengeModeRequested);
            EXPECT_TRUE(button->loadLevelTriggered);
        }
        EXPECT_TRUE(road.sim->unclaimed_errors().empty());
    }
}

// Covers the presses that must do nothing, then a load refused after the countdown, which has to
// leave the button usable again.
TEST(FrontendLoadLevel, ARefusedLoadReArmsAndABusyOrDisabledButtonIgnoresPresses) {
    LoadingRoad road;
    auto* button = road.Button<qs::FrontendLoadLevel>();
    button->SetLevelToLoadData("Lighthouse", 0, qs::LevelType::Normal);
    button->delay = 0.5f;

    // OnClick is called directly here, so the button itself has to check that it is enabled.
    button->set_enabled(false);
    button->OnClick();
    EXPECT_FALSE(button->transiting);
    button->set_enabled(true);

    button->OnClick();
    // Four frames take the countdown from 0.5 to 0.4375, so a second press that restarted it would
    // show as a different value.
    road.sim->steps(4);
    const float left = button->timeToTransit;
    button->OnClick();  // transiting: the countdown goes on
    EXPECT_EQ(button->timeToTransit, left);
    // The policy goes before the load: the manager refuses it.
    road.levels->AssignLevelPolicy(std::unique_ptr<qs::LevelPolicy>());
    // 29 frames of the countdown remain, so the load is tried and refused within these 40.
    road.sim->steps(40);
    // Both flags must be cleared by the refusal. If transiting stayed set, the next press would be
    // ignored as the second one was above.
    EXPECT_FALSE(button->transiting);
    EXPECT_FALSE(button->loadLevelTriggered);
    EXPECT_EQ(road.Loads("LoadingMap"), 0);
    button->OnClick();
    EXPECT_TRUE(button->transiting) << "re-armed";
}

// The fight button and the continue button touch the profile's health lock on a press, so both
// must cope with there being no profile and still reach the tower.
TEST(FrontendTransitButtons, WithoutAProfileTheFightAndContinueButtonsStillLoad) {
    {
        LoadingRoad road(true, false);
        ASSERT_EQ(road.profile, nullptr);
        auto* load = road.Button<qs::FrontendLoadLevel>();
        load->SetLevelToLoadData("Lighthouse", 0, qs::LevelType::Normal);
        load->OnClick();
        EXPECT_TRUE(load->transiting);
        road.sim->steps(20);
        EXPECT_EQ(road.Loads("Lighthouse"), 1);
    }
    LoadingRoad road(true, false);
    auto* latest = road.Button<qs::FrontendLoadLatestLevel>();
    latest->OnClick();
    road.sim->steps(20);
    EXPECT_EQ(road.Loads("Lighthouse"), 1);
}

// A frame is 1/64 s, which floats hold exactly, so half a second reaches exactly 0 on frame 32.
// Buttons that fire at 0 end there; those that wait for less than 0 need frame 33. Swapping one
// comparison for the other moves the result by one frame.
TEST(FrontendTransitButtons, CountdownsOfHalfASecondEndOnTheirFrame) {
    {
        LoadingRoad road;
        auto* load = road.Button<qs::FrontendLoadLevel>();
        load->SetLevelToLoadData("Lighthouse", 0, qs::LevelType::Normal);
        load->delay = 0.5f;
        load->OnClick();
        EXPECT_EQ(road.FramesUntil([&] { return load->loadLevelTriggered; }), 33) << "fight button: below 0";
    }
    {
        LoadingRoad road;
        auto* latest = road.Button<qs::FrontendLoadLatestLevel>();
        latest->delay = 0.5f;
        latest->OnClick();
        EXPECT_EQ(road.FramesUntil([&] { return latest->triggeredLoad; }), 32) << "continue: at 0";
    }
    {
        LoadingRoad road;
        auto* simple = road.Button<qs::FrontendSimpleLevelTransition>();
        simple->delay = 0.5f;
        simple->levelName = "Extra";
        simple->OnClick();
        // This button is judged by its noted load instead of a flag, so the load has to happen in
        // the frame that ends the countdown.
        EXPECT_EQ(road.FramesUntil([&] { return road.Loads("Extra") == 1; }), 33) << "simple: below 0";
    }
    {
        LoadingRoad road;
        auto* back = road.Button<qs::FrontendMapSmartBack>();
        back->timeUntilReturnToMainMenu = 0.5f;
        back->OnClick();
        EXPECT_EQ(road.FramesUntil([&] { return !back->bWaitingToTransition; }), 32) << "map back: at 0";
    }
}

// Three roads: a continue pressed twice, a continue whose stored floor does not exist, and a
// restart whose latest level differs from the floor just played.
TEST(FrontendLoadLatestLevel, ResumesAPausedTimerAndLoadsOnceWhileRestartLoadsTheLevelJustPlayed) {
    {
        LoadingRoad road;
        ASSERT_TRUE(road.levels->PauseTimeinLevel()) << "a fresh timer stands paused";
        road.profile->SetLevelHealthLock();
        auto* latest = road.Button<qs::FrontendLoadLatestLevel>();
        // The second press comes before any frame has run, so the single load counted below shows
        // that a waiting button ignores it.
        latest->OnClick();
        latest->OnClick();
        EXPECT_FALSE(road.profile->IsLevelHealthLocked());
        road.sim->steps(40);
        EXPECT_FALSE(road.levels->PauseTimeinLevel());
        EXPECT_EQ(road.Loads("LoadingMap"), 1);
        EXPECT_EQ(road.Loads("Lighthouse"), 1) << "the latest level, (0, 0, 0)";
    }
    {
        LoadingRoad road;
        road.levels->SetLatestLevelData(9, 9, 9, false);  // as a stored "9|9|9|False" reads: no such floor
        road.Button<qs::FrontendLoadLatestLevel>()->OnClick();
        road.sim->steps(40);
        // A floor that does not exist is passed over quietly: no loading scene is opened and no
        // error is raised.
        EXPECT_TRUE(road.loads.empty());
        EXPECT_TRUE(road.sim->unclaimed_errors().empty());
    }
    LoadingRoad replay;
    int restarting = 0;
    replay.levels->LevelRestarting.add([&restarting] { ++restarting; });
    replay.levels->SetLatestLevelData(0, 1, 0, false);  // the next tower; the floor just played is (0, 0, 0)
    auto* restart = replay.Button<qs::FrontendRestartLevel>();
    restart->OnClick();
    replay.sim->steps(40);
    // One press announces the restart once, and the announcement comes from the level manager, not
    // from the button.
    EXPECT_EQ(restarting, 1);
    EXPECT_EQ(replay.Loads("Lighthouse"), 1);
    // Zero loads of the next tower show that restart does not follow the latest level data, which
    // is what the continue button uses.
    EXPECT_EQ(replay.Loads("Warehouse"), 0);
}

TEST(FrontendLoadLevelOnClick, LoadsAdditivelyOrInPlaceAfterItsDelay) {
    struct Row {
        const char* scene;
        bool additive;
        bool unpause;
    };
    // The rows vary one thing at a time: an additive load, a replacing load, a replacing load that
    // leaves the timer paused, and no scene name at all.
    const Row rows[] = {{"Extra", true, true}, {"Extra", false, true}, {"Extra", false, false}, {"", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "'" << row.scene << "' additive " << row.additive << " unpause "
                                        << row.unpause);
        LoadingRoad road;
        auto* button = road.Button<qs::FrontendLoadLevelOnClick>();
        button->levelName = row.scene;
        button->loadAdditively = row.additive;
        button->UnpauseGame = row.unpause;
        // A tenth of a second is 6.4 frames, so 3 steps are still inside the delay and the 13 run
        // in total are well past it.
        button->delay.time = 0.1f;
        qs_analytics_test::AnalyticsSession analytics(*road.sim);
        MarkAnalyticsIdsStale();
        road.profile->isCharacterModelDirty = true;  // the gear regenerates
        button->OnClick();
        road.sim->steps(3);
        EXPECT_EQ(road.Loads("Extra"), 0) << "waits for its delay";
        road.sim->steps(10);
        // Looks at the first character, so an empty name counts as no scene.
        const bool named = *row.scene != 0;
        ASSERT_EQ(road.Loads("Extra"), int(named));
        if (named) {
            EXPECT_EQ(road.loads.back().second, row.additive ? eng::LoadMode::Additive : eng::LoadMode::Single);
        }
        // Only a load that replaces the scene refreshes the ids; an additive one leaves the
        // markers in place.
        const bool refreshed = named && !row.additive;
        EXPECT_EQ(DojoIdsRefreshed(), refreshed);
        EXPECT_EQ(ItemIdsRefreshed(), refreshed);
        // The timer starts out paused. It resumes only when a scene is really loaded and the
        // button asks for it, so the row with no name stays paused although its unpause flag is
        // set.
        EXPECT_EQ(road.levels->PauseTimeinLevel(), !(named && row.unpause));
        // Any named load regenerates the gear, additive or not, unlike the id refresh above.
        EXPECT_EQ(road.profile->isCharacterModelDirty, !named);
        // The delay is used up even when there was no scene to load, so the button does not keep
        // firing.
        EXPECT_FALSE(button->delay.IsSet());
    }
}

TEST(FrontendMainMenuLoadOnClick, AsksTheRouterForItsScreenThenLoadsTheMenu) {
    struct Row {
        Screen start;
        const char* pressed;  // null: none
    };
    // Each screen maps to the jump button the router presses once the menu is up; the failure
    // screen presses neither.
    const Row rows[] = {{Screen::Perks, "Button_JumpToSupplies"},
                        {Screen::Character, "Button_JumpToCharacter"},
                        {Screen::Failure, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "start " << int(row.start));
        LoadingRoad road;
        // A score no default card would have, to tell whether the bridge's card was handed over.
        road.bridge->floorReport.score = 555;
        auto* button = road.Button<qs::FrontendMainMenuLoadOnClick>();
        button->start = row.start;
        button->OnClick();
        road.sim->steps(6);
        ASSERT_EQ(road.sim->engine().active_scene(), "MainMenu");
        // The null check has to come before the comparison, because a string_view must not be
        // built from a null pointer. The string_view compares text and not addresses.
        for (const char* name : {"Button_JumpToSupplies", "Button_JumpToCharacter"})
            EXPECT_EQ(road.Presses(name), row.pressed && std::string_view(name) == row.pressed ? 1 : 0) << name;
        // Looked up after the load, since the mediator belongs to the main menu scene and did not
        // exist before it.
        qs::FrontendRewardMediator* mediator = qs::FrontendRewardMediator::GetFromCustomisationCentral();
        ASSERT_NE(mediator, nullptr);
        // Only the perks screen passes the floor's card on; for the others the mediator still
        // holds a default one.
        EXPECT_EQ(mediator->GetReportCard().score, row.start == Screen::Perks ? 555 : qs::FrontendReportCard().score);
    }
    // With no bridge there is nobody to take the request, but the menu must load all the same.
    LoadingRoad alone(false);
    alone.Button<qs::FrontendMainMenuLoadOnClick>()->OnClick();
    alone.sim->steps(6);
    EXPECT_EQ(alone.sim->engine().active_scene(), "MainMenu") << "without a router";
}

// The current level type picks the menu, while the character screen is requested in both cases.
// The last part checks the exception: a request already made for the endless results must not be
// replaced.
TEST(FrontendReturnToCharacterScreen, ReturnsToTheArcadeMenuAfterAnEndlessLevelElseTheMainMenu) {
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "campaign");
        LoadingRoad road;
        road.levels->SetCurrentLevelType(endless ? qs::LevelType::Endless : qs::LevelType::Normal);
        auto* button = road.Button<qs::FrontendReturnToCharacterScreen>();
        // Thirteen frames or so, leaving the rest of the 30 for the loads.
        button->delay.time = 0.2f;
        button->OnClick();
        road.sim->steps(30);
        EXPECT_EQ(road.sim->engine().active_scene(), endless ? "ArcadeMode" : "MainMenu");
        EXPECT_FALSE(road.levels->PauseTimeinLevel());
        // Only the main menu has the jump button; in the arcade scene the lookup would give -1.
        if (!endless) {
            EXPECT_EQ(road.Presses("Button_JumpToCharacter"), 1);
        }
        EXPECT_EQ(road.bridge->whichSignal, Screen::Character);
    }

    // A run quit from the pause menu has handed its card over: the arcade menu opens on its
    // results, which pay what it collected.
    LoadingRoad quit;
    quit.levels->SetCurrentLevelType(qs::LevelType::Endless);
    qs::FrontendEndlessReportCard card;
    card.WaveReached = 3;
    card.CashCollected = 40;
    card.Status = qs::FrontendEndlessReportCard::EndlessStatus::Quit;
    // The request has to come before the press, because the button must find it waiting and leave
    // it alone.
    quit.bridge->RequestEndlessCompleteScreen(card);
    auto* button = quit.Button<qs::FrontendReturnToCharacterScreen>();
    button->OnClick();
    quit.sim->steps(30);
    EXPECT_EQ(quit.sim->engine().active_scene(), "ArcadeMode");
    // Had the button asked for the character screen as in the loop above, this would be Character
    // and the results would be lost.
    EXPECT_EQ(quit.bridge->whichSignal, Screen::EndlessComplete);
    EXPECT_EQ(quit.bridge->endlessReport.CashCollected, 40);
}

TEST(FrontendLoadedLevelTrigger, StartsItsEntriesOnItsFirstFrameAndFiresThemLater) {
    LoadingRoad road;
    eng::Object* target = road.sim->world().create_object("Target");
    // Starts inactive so that the entry's effect can be seen when it switches the target on.
    target->set_active(false);
    eng::Object* o = road.sim->world().create_object("Trigger");
    auto* trigger = o->add<qs::FrontendLoadedLevelTrigger>();
    trigger->actions.emplace_back();
    trigger->actions[0].target = eng::Ref<eng::Object>(target);
    // One step both starts the trigger and runs its first frame, which clears the flag and arms
    // the entry without firing it. The entry fires on the step after, so the two must not be
    // merged into one.
    road.sim->step();  // started, and its first frame
    EXPECT_FALSE(trigger->levelLoaded);
    EXPECT_TRUE(trigger->actions[0].delay.IsSet());
    EXPECT_FALSE(target->active_self());
    road.sim->step();
    EXPECT_TRUE(target->active_self());
}

// Presses the button three times: twice while it waits and once after the menu has loaded. Only
// the first may have an effect.
TEST(FrontendMapSmartBack, TwoPressesMakeOneRequestAndOneLoadingSequence) {
    LoadingRoad road;
    auto* back = road.Button<qs::FrontendMapSmartBack>();
    back->timeUntilReturnToMainMenu = 0.1f;
    back->OnClick();
    EXPECT_TRUE(road.bridge->signalSent);
    EXPECT_EQ(road.bridge->whichSignal, Screen::Character);
    // Lowered by hand, so that a second request would raise it again and be noticed.
    road.bridge->signalSent = false;
    back->OnClick();
    EXPECT_FALSE(road.bridge->signalSent) << "a second request";
    // The delay runs out on frame 7, so these frames finish the whole sequence and the third press
    // meets a button that has already done its work.
    road.sim->steps(20);
    back->OnClick();
    road.sim->steps(20);
    // The exact count matters, and so does the order: the loading scene is added on top first,
    // then the menu replaces everything.
    ASSERT_EQ(road.loads.size(), 2u);
    EXPECT_EQ(road.loads[0], std::make_pair(std::string("LoadingMap"), eng::LoadMode::Additive));
    EXPECT_EQ(road.loads[1], std::make_pair(std::string("MainMenu"), eng::LoadMode::Single));
}

TEST(FrontendMenuTransitions, TheRewardAndCharacterShortcutsRequestTheirScreenAndLoadTheMenu) {
    LoadingRoad road;
    // A value that the shortcut has to overwrite with its own card.
    road.bridge->floorReport.score = 9;
    road.Button<qs::FrontendToRewardSceneLevelTransition>()->OnClick();
    EXPECT_EQ(road.bridge->whichSignal, Screen::Reward);
    // A reference to the bridge's own card, so the checks read what the press wrote there.
    const qs::FrontendReportCard& card = road.bridge->floorReport;
    EXPECT_EQ(card.result, qs::FrontendReportCard::Result::Failure);
    // Packs three numbers into one check: district 1, tower 1 and floor 1 give 100 + 10 + 1 = 111.
    EXPECT_EQ(card.district * 100 + card.tower * 10 + card.floor, 111);
    EXPECT_EQ(card.score, 1151337);
    // A single step is enough, as this shortcut has no countdown.
    road.sim->step();
    EXPECT_EQ(road.sim->engine().active_scene(), "MainMenu");
}

TEST(FrontendMenuTransitions, TheCharacterShortcutOpensTheCharacterScreen) {
    LoadingRoad road;
    road.Button<qs::FrontendToCharacterScreneLevelTransition>()->OnClick();
    EXPECT_EQ(road.bridge->whichSignal, Screen::Character);
    // One step more than the reward shortcut is given, because here the jump button's press in the
    // loaded menu is checked as well.
    road.sim->steps(2);
    EXPECT_EQ(road.sim->engine().active_scene(), "MainMenu");
    EXPECT_EQ(road.Presses("Button_JumpToCharacter"), 1);
}

}  // namespace

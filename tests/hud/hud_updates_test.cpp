// The HUD hub: the score, the floor timer's read-out and its running-out warning, the time-out,
// the revive offer after a death, the HUD's visibility around cinematic mode and the wave results.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/player_controller.hpp"
#include "core/locale_manager.hpp"
#include "core/localization.hpp"
#include "core/singleton.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_revive_panel.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_time_display_modifier.hpp"
#include "hud/hud_updates.hpp"
#include "hud/wave_results_node.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_time_component.hpp"

namespace {

// The child is made in its parent's own world, so the one helper serves the HUD's root, its panels
// and the results node alike.
eng::Object* HubChild(eng::Object* parent, const char* name) {
    eng::Object* o = parent->world().create_object(name);
    o->set_parent(parent, false);
    return o;
}

// Keeps the history lines that open with the prefix, in the order they were written, and cuts the
// prefix off: "event:FailTimeout" comes back as "FailTimeout". Other lines are dropped, so an
// empty result means that no event was recorded.
std::vector<std::string> HubEvents(const eng::fsm::Fsm& machine, std::string_view prefix = "event:") {
    std::vector<std::string> events;
    for (const std::string& line : machine.history())
        if (line.rfind(prefix, 0) == 0) events.push_back(line.substr(prefix.size()));
    return events;
}

// A floor's level manager with a paused 180-second timer and the HUD's root with the objects the
// hub drives, started.
struct HubWorld {
    // Builds the floor first and the HUD after it, wires the hub's references while no frame has
    // run, then takes one step. On a normal floor that step starts the hub and uses up its first
    // read-out pass, so a test begins with the time hidden and the next pass a second away.
    explicit HubWorld(eng::SimOptions options = {}, qs::LevelType type = qs::LevelType::Normal) : sim(options) {
        register_game_types();
        eng::World& w = sim.world();
        level = w.create_object("Level")->add<qs::LevelManager>();
        level->SetCurrentLevelType(type);
        level->LevelTime().Init();
        // The counter has to run before the hub starts, because the hub picks it up then: right
        // after construction its CurrentTimer is this very counter.
        level->LevelTime().StartTimer(180);
        scores = w.create_object("Scores")->add<qs::ScoreManager>();
        w.create_object("Ears")->add<eng::AudioListener>();

        eng::Object* root = w.create_object("UI Root(Clone)");
        machine = root->add<eng::fsm::Fsm>();
        machine->add_state("Shown");
        machine->add_state("Hidden");
        machine->add_state("Failed");
        // Global transitions take these events from whichever state the machine is in, so a test
        // may send them in any order.
        machine->add_global("OnCinematicModeActivate", "Hidden");
        machine->add_global("OnCinematicModeDeactivate", "Shown");
        machine->add_global("FailTimeout", "Failed");
        hud = root->add<qs::HUDUpdates>();
        eng::Object* panel = HubChild(root, "Panel_HUD_Widgets");
        eng::Object* info = HubChild(panel, "Panel_HUD_PlayerInformation");
        score = HubChild(info, "Label_Score")->add<eng::ui::Label>();
        timeLabel = HubChild(info, "Label_Time")->add<eng::ui::Label>();
        modifier = timeLabel->object().add<qs::HUDTimeDisplayModifier>();
        eng::Object* revive = HubChild(root, "RevivePanel");
        // Closed from the outset, so a test that finds the panel open knows the hub opened it.
        revive->set_active(false);
        revivePanel = revive->add<qs::HUDRevivePanel>();
        // Any value but 0 would do: the revive test has to see the hub put the countdown back to 0
        // when it opens the panel.
        revivePanel->panelCountdown = 7;
        hud->ScoreLabel = eng::Ref<eng::ui::Label>(score);
        hud->TimeLbl = eng::Ref<eng::ui::Label>(timeLabel);
        // What the hub shows and hides is the whole information panel, parent of the score label
        // as well as the time label. Revealed therefore reads the panel's own switch and not the
        // label's.
        hud->TimeObject = info->ref();
        hud->hudPanel = panel->ref();
        hud->AttemptReviveObject = revive->ref();
        hud->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        sim.step();
    }
    // The locator is static and outlives the world. A container that a test has set lives on that
    // test's stack, so it is dropped here, before the members go, or the next test's hub would be
    // asking an object that is gone.
    ~HubWorld() { qs::HUDServiceLocator::SetStarPanelContainer(nullptr); }

    // Fetched anew at each call, because a reset of the level time puts another counter in place
    // of the old one.
    qs::TimeCounter& Timer() { return *level->LevelTime().ActiveTimer(); }
    bool Revealed() const { return hud->TimeObject->active_self(); }

    // Declared first, so it is built before the pointers below are filled and destroyed after
    // them. They own nothing and point into its world.
    eng::Sim sim;
    qs::LevelManager* level = nullptr;
    qs::ScoreManager* scores = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    qs::HUDUpdates* hud = nullptr;
    eng::ui::Label* score = nullptr;
    eng::ui::Label* timeLabel = nullptr;
    qs::HUDTimeDisplayModifier* modifier = nullptr;
    qs::HUDRevivePanel* revivePanel = nullptr;
};

TEST(HudReadOut, ShowsTheWholeSecondsLeftFromTheSecondPass) {
    struct Row {
        float remaining;
        const char* label;
        bool warning;
    };
    // The seconds are cut down, not rounded, and padded to two digits: 7.9 reads "07", while 125
    // keeps its three. Time below zero reads as "00". The warning goes by the same whole seconds,
    // so 7 leaves it off and 0 turns it on.
    for (const Row& row : {Row{7.9f, "07", false}, {125, "125", false}, {0.4f, "00", true}, {-0.5f, "00", true}}) {
        SCOPED_TRACE(row.remaining);
        HubWorld h;
        EXPECT_FALSE(h.Revealed()) << "the first pass comes before the timer is attached";
        EXPECT_EQ(h.hud->CurrentTimer(), &h.Timer());
        h.Timer().SetExpiryTime(row.remaining);  // paused: the time stays as set
        // The simulation runs 64 steps a second and the constructor has taken one. With 63 more
        // the second pass is still to come; the next two steps carry the count to 66, past the
        // full second.
        h.sim.steps(63);
        EXPECT_FALSE(h.Revealed());
        h.sim.steps(2);
        EXPECT_TRUE(h.Revealed());
        EXPECT_EQ(h.timeLabel->text(), row.label);
        EXPECT_EQ(h.modifier->timeRanOut, row.warning);
    }
}

TEST(HudReadOut, EndlessFloorsShowTheScoreAndNoReadOut) {
    HubWorld h({}, qs::LevelType::Endless);
    EXPECT_EQ(h.score->text(), "0");
    EXPECT_EQ(h.hud->CurrentTimer(), nullptr);
    // A text that no read-out could produce, so a single write to the label in the 200 steps,
    // about three seconds, would show.
    h.timeLabel->set_text("untouched");
    h.sim.steps(200);
    EXPECT_EQ(h.timeLabel->text(), "untouched");
    EXPECT_TRUE(h.Revealed()) << "no pass hides it either";
}

TEST(HudReadOut, WithNoTimerTheTimeUpNoLongerReachesTheHudAndTheReadOutHides) {
    HubWorld h;
    h.sim.steps(70);
    ASSERT_TRUE(h.Revealed());
    // The counter itself lives on in the level manager and is set to run out below; only the hub's
    // tie to it is cut. An empty event list then proves that neither the failure nor cinematic
    // mode came through that tie.
    h.hud->SetTimer(nullptr);
    h.Timer().SetExpiryTime(0.1f);
    h.Timer().Unpause();
    // Longer than a second, so a read-out pass is sure to fall within it, and it is the pass that
    // hides the panel.
    h.sim.steps(70);
    EXPECT_FALSE(h.Revealed());
    EXPECT_TRUE(HubEvents(*h.machine).empty());
}

TEST(HudReadOut, TimeRunningOutFailsOnceInCinematicMode) {
    HubWorld h;
    h.Timer().SetExpiryTime(0.5f);
    h.Timer().Unpause();
    // Two seconds, of which three quarters come after the time is up. A hub that failed again at
    // each later frame or pass would be counted more than once.
    h.sim.steps(128);
    const std::vector<std::string> events = HubEvents(*h.machine);
    // Counted by name and not compared as a whole list, since turning cinematic mode on sends the
    // machine events of its own.
    EXPECT_EQ(std::count(events.begin(), events.end(), "FailTimeout"), 1);
    EXPECT_TRUE(qs::Singleton<qs::CinematicMode>::Instance().IsActive());
}

struct WarningClips {
    // Gives the warning two clips that can be told apart by pointer and a tween to switch. It must
    // be built after the HubWorld, whose modifier and time label it fills in.
    explicit WarningClips(HubWorld& h) {
        tick = eng::make_asset<eng::AudioClip>();
        urgent = eng::make_asset<eng::AudioClip>();
        tick->length = urgent->length = 0.1f;
        h.modifier->timeRunningOutSound = tick;
        h.modifier->urgentTimeRunningOutSound = urgent;
        tween = h.timeLabel->object().add<eng::ui::ScaleTween>();
        // Off at first, so that finding it on later shows that the warning switched it.
        tween->set_enabled(false);
        h.modifier->tweeners = {eng::Ref<eng::ui::Tween>(tween)};
    }
    eng::AudioClip* tick = nullptr;
    eng::AudioClip* urgent = nullptr;
    eng::ui::Tween* tween = nullptr;
};

// The clips that started sounding on the listener since the last call.
std::vector<eng::AudioClip*> NewTicks(HubWorld& h) {
    // The listener's object has no audio source until something has been played, so a missing
    // source counts as silence, not as an error.
    auto* source = h.sim.world().find("Ears")->get<eng::AudioSource>();
    // Read before the steps below, which let the clips run out. Ten steps are about 0.16 s against
    // clips of 0.1 s, so the next call finds only what was started after this one.
    std::vector<eng::AudioClip*> clips = source ? source->one_shot_clips() : std::vector<eng::AudioClip*>{};
    h.sim.steps(10);  // past the clips' length
    return clips;
}

TEST(HudWarning, TicksEachSecondBelowTheThresholdUrgentlyAtTheEndAndClearsWhenTimeIsAdded) {
    HubWorld h;
    WarningClips c(h);
    // The timer starts paused, and a paused level clock silences the ticks, as the end of this
    // test shows; without this line each row would find no clip.
    h.level->LevelTime().SetPauseTimeinLevel(false);
    qs::HUDTimeDisplayModifier& m = *h.modifier;
    using Clips = std::vector<eng::AudioClip*>;
    struct Row {
        int secondsLeft;
        bool on;
        Clips clips;
    };
    // The rows build on each other, as one modifier sees them in turn. The warning begins at 4,
    // since 5 still leaves it off. A second 4 gives no clip because a tick belongs to a change of
    // second, 1 takes the urgent clip, and 0 is silent though the warning stays on.
    for (const Row& row : {Row{6, false, {}},
                           {5, false, {}},
                           {4, true, {c.tick}},
                           {4, true, {}},
                           {3, true, {c.tick}},
                           {2, true, {c.tick}},
                           {1, true, {c.urgent}},
                           {0, true, {}}}) {
        SCOPED_TRACE(row.secondsLeft);
        m.SetTimeLeft(row.secondsLeft);
        EXPECT_EQ(m.timeRanOut, row.on);
        EXPECT_EQ(c.tween->enabled(), row.on);
        EXPECT_EQ(NewTicks(h), row.clips);
    }

    // Stands in for a label caught halfway through its warning. Ending the warning must also undo
    // what it did to the look, so colour and scale are moved off their resting values, white and
    // 100, to make the return visible.
    h.timeLabel->set_color(eng::Color::red());
    h.timeLabel->object().set_local_scale({120, 120, 1});
    m.SetTimeLeft(6);
    EXPECT_FALSE(m.timeRanOut);
    EXPECT_FALSE(c.tween->enabled());
    EXPECT_EQ(h.timeLabel->color(), eng::Color::white());
    EXPECT_EQ(h.timeLabel->object().local_scale(), (eng::Vec3{100, 100, 1}));

    // Without an urgent clip the last second ticks as the others; a stopped clock ticks not at all.
    m.urgentTimeRunningOutSound = nullptr;
    // The call with 6 above ended the warning, so this one starts it afresh at its last second.
    m.SetTimeLeft(1);
    EXPECT_EQ(NewTicks(h), Clips{c.tick});
    h.level->LevelTime().SetPauseTimeinLevel(true);
    m.SetTimeLeft(3);
    EXPECT_EQ(NewTicks(h), Clips{});
    EXPECT_TRUE(m.timeRanOut) << "the warning itself shows while the clock stands still";
}

TEST(HudScore, IsFlooredAndGroupedAsTheCultureGroups) {
    struct Row {
        const char* locale;
        const char* grouped;
    };
    for (const Row& row : {Row{"en_GB.UTF-8", "1,234,567"}, {"de_DE.UTF-8", "1.234.567"}}) {
        SCOPED_TRACE(row.locale);
        HubWorld h({.locale = row.locale});
        // Run once the sim with this row's locale exists and before the score is set, because the
        // grouping sign is chosen when the label's text is made.
        qs::LocaleManager::DetermineLocale();
        // The fraction is above one half, so rounding would end in 568 and only flooring gives
        // 567.
        h.hud->SetScore(1234567.8f);
        EXPECT_EQ(h.score->text(), row.grouped);
    }
}

TEST(HudScore, FollowsTheScoreManagersEventsUntilItGoes) {
    HubWorld h;
    EXPECT_EQ(h.score->text(), "0");
    h.scores->ScoreAdded.raise(2500.9f);
    EXPECT_EQ(h.score->text(), "2,500");
    h.scores->ScoreReset.raise(0);
    EXPECT_EQ(h.score->text(), "0");
    h.scores->ScoreAdded.raise(10);
    // The score manager outlives the hub here. If the hub left its handler behind, the next score
    // would call into a destroyed object.
    h.sim.world().destroy_now(&h.hud->object());
    EXPECT_TRUE(h.scores->ScoreAdded.empty());
}

TEST(HudRevive, OpensTwoGameSecondsAfterTheLastDeath) {
    HubWorld h;
    eng::Object* player = h.sim.world().create_object("Hero");
    player->set_tag("Player");
    player->add<qs::PlayerController>();
    auto* health = player->get<qs::CombatHealth>();
    // The controller may have brought a health of its own. A second one would leave the test
    // raising Died on a component other than the player's, so one is added only if none is found.
    if (!health) health = player->add<qs::CombatHealth>();
    h.sim.step();
    qs::CinematicMode& mode = qs::Singleton<qs::CinematicMode>::Instance();

    // This death alone would open the panel at step 128. The second comes at step 96 and moves the
    // opening to step 224: at 220 the panel must still be closed, at 226 open.
    health->Died.raise(health);
    EXPECT_TRUE(mode.IsActive());
    h.sim.steps(96);  // 1.5 s
    health->Died.raise(health);
    h.sim.steps(124);  // 3.44 s
    EXPECT_FALSE(h.revivePanel->object().active_self()) << "the second death restarted the wait";
    h.sim.steps(6);
    EXPECT_TRUE(h.revivePanel->object().active_self());
    EXPECT_EQ(h.revivePanel->panelCountdown, 0);

    h.revivePanel->object().set_active(false);
    // With a time scale of 0 the frames go on but game time does not. The 640 steps would be ten
    // seconds, five times the wait, so a wait counted in real time would open the panel.
    h.sim.clock().set_time_scale(0);
    health->Died.raise(health);
    h.sim.steps(640);
    EXPECT_FALSE(h.revivePanel->object().active_self()) << "game seconds stand still";
}

// A container whose intro panel is up while the test says so.
struct IntroPanelUp final : qs::IPanelContainer {
    bool up = false;
    bool HasFiredOutroPanel() const override { return false; }
    bool IsIntroPanelActive() const override { return up; }
};

TEST(HudVisibility, WaitsForTheIntroPanelAndRaisesOnHudShowOnlyWhenShowing) {
    HubWorld h;
    std::vector<std::string> order;
    // Notes how many events the machine had received when OnHUDShow was raised, which is what lets
    // the test check the order of the two.
    h.hud->OnHUDShow.add([&] { order.push_back("OnHUDShow:" + std::to_string(HubEvents(*h.machine).size())); });
    IntroPanelUp panel;
    panel.up = true;
    qs::HUDServiceLocator::SetStarPanelContainer(&panel);
    qs::CinematicMode& mode = qs::Singleton<qs::CinematicMode>::Instance();

    // Cinematic mode is on at once, but the hub holds back the hiding while the intro panel is up.
    // It asks again each frame, so one step after the panel goes the event arrives.
    mode.SetCinematicMode(true, &panel);
    EXPECT_TRUE(HubEvents(*h.machine).empty());
    h.sim.steps(3);
    EXPECT_TRUE(HubEvents(*h.machine).empty()) << "the panel is still up";
    panel.up = false;
    h.sim.step();
    EXPECT_EQ(HubEvents(*h.machine), std::vector<std::string>{"OnCinematicModeActivate"});
    EXPECT_TRUE(order.empty());

    // With no intro panel in the way, showing needs no step: both the event and OnHUDShow come
    // within this call. The recorded 1 is the earlier Activate, so Deactivate had not yet been
    // sent.
    mode.SetCinematicMode(false, &panel);
    EXPECT_EQ(HubEvents(*h.machine),
              (std::vector<std::string>{"OnCinematicModeActivate", "OnCinematicModeDeactivate"}));
    EXPECT_EQ(order, std::vector<std::string>{"OnHUDShow:1"}) << "raised before the machine is told";

    h.hud->hudPanel = {};
    mode.SetCinematicMode(true, &panel);
    mode.SetCinematicMode(false, &panel);
    EXPECT_EQ(HubEvents(*h.machine).size(), 2u) << "without a panel nothing is shown or hidden";
    EXPECT_EQ(order.size(), 1u);
}

struct ResultsNode {
    // Hangs a results node beneath the hub with a label of its own for each read-out. The slots
    // fix the order in which Texts answers: time elapsed, time remaining, hits, multiplier.
    explicit ResultsNode(HubWorld& h) {
        eng::Object* o = HubChild(&h.hud->object(), "WaveResults");
        node = o->add<qs::waveResultsNode>();
        eng::Ref<eng::Object>* slots[] = {&node->m_timeElapsedLbl, &node->m_timeRemainingLbl, &node->m_maxHitsLbl,
                                          &node->m_maxMultiplierLbl};
        for (eng::Ref<eng::Object>* slot : slots) {
            auto* label = HubChild(o, "Label")->add<eng::ui::Label>();
            labels.push_back(label);
            *slot = label->object().ref();
        }
        // The hub reaches the node through this reference alone, so updateResultsNode has
        // somewhere to write only after it is set.
        h.hud->m_waveResults = o->ref();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const eng::ui::Label* l : labels) texts.push_back(l->text());
        return texts;
    }
    qs::waveResultsNode* node = nullptr;
    std::vector<eng::ui::Label*> labels;
};

TEST(HudResults, TheHubHandsTheTimesHitsAndMultiplierToTheResultsNode) {
    HubWorld h;
    ResultsNode results(h);
    auto* localization = h.sim.world().create_object("Localization")->add<qs::Localization>();
    auto* english = eng::make_asset<eng::TextAsset>();
    // The hits line is a localized pattern whose {0} takes the number; 12 hits become "12 Hits".
    english->text = "NHits = {0} Hits\n";
    localization->Load(*english);
    // The fraction of the multiplier is cut off for display, so 2.7 reads "X2" where rounding
    // would give "X3".
    h.scores->Multipliers = {qs::ScoreManager::MultiplierLevel{.HitCount = 100, .Multiplier = 2.7f}};
    h.scores->MoveToMultiplierLevel(0);
    for (int i = 0; i < 12; ++i) h.scores->AddHit();
    ASSERT_EQ(h.scores->CurrentTotalHitCount(), 12);
    // The counter is moved by hand, with no step between, so the figures are exact: 65.5 of 90
    // seconds have gone and 24.5 are left.
    h.Timer().SetExpiryTime(90);
    h.Timer().Unpause();
    h.Timer().Update(65.5f);
    h.hud->updateResultsNode();
    const std::vector<std::string> texts = results.Texts();
    EXPECT_EQ(texts[0], "1:05:500");
    EXPECT_EQ(texts[1], "00:24:500");
    EXPECT_EQ(texts[2], "12 Hits");
    EXPECT_EQ(texts[3], "X2");

    // The counter still holds its times, but the hub no longer follows it, so both lines fall back
    // to zero instead of keeping the last figures.
    h.hud->SetTimer(nullptr);
    h.hud->updateResultsNode();
    EXPECT_EQ(results.Texts()[0], "00:00:00");
    EXPECT_EQ(results.Texts()[1], "00:00:00");
}

TEST(HudResults, TimesReadAsMinutesSecondsAndMilliseconds) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Below a minute the minutes read "00", above it they are not padded. Milliseconds are padded
    // to two digits only, so 50 stays "50" and 7 becomes "07". 3725 s is 1 h 2 min 5 s and the
    // hour is dropped; negative time counts as 0. The float nearest 3.007 lies just below it, so
    // cutting its bare fraction to milliseconds would give 6.
    for (const Row& row : {Row{65.5f, "1:05:500"},
                           {24.5f, "00:24:500"},
                           {5.05f, "00:05:50"},
                           {3.007f, "00:03:07"},
                           {600, "10:00:00"},
                           {3725, "2:05:00"},
                           {0, "00:00:00"},
                           {-4, "00:00:00"}}) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(qs::waveResultsNode::getTimeAsString(row.seconds), row.text);
    }
}

TEST(HudNextSection, TheButtonIsActivatedOrItsAbsenceIsAnError) {
    HubWorld h;
    eng::Object* button = HubChild(&h.hud->object(), "NextSectionButton");
    // Objects are created active, so it is switched off first; otherwise the check below would
    // pass without the hub doing a thing.
    button->set_active(false);
    h.hud->NextSectionButton = button->ref();
    h.hud->EnableNextSectionButton();
    EXPECT_TRUE(button->active_self());
    h.hud->NextSectionButton = {};
    EXPECT_THROW(h.hud->EnableNextSectionButton(), std::runtime_error);
}

// A bare hub and level manager with none of the HUD's labels. No step is taken, so the hub follows
// just what a test hands to SetTimer.
struct HudTimerWorld : ::testing::Test {
    void SetUp() override {
        register_game_types();
        level = sim.world().create_object("Level")->add<qs::LevelManager>();
        hud = sim.world().create_object("UI Root(Clone)")->add<qs::HUDUpdates>();
        level->LevelTime().Init();
    }
    eng::Sim sim;
    qs::LevelManager* level = nullptr;
    qs::HUDUpdates* hud = nullptr;
};

TEST_F(HudTimerWorld, TheTimerFollowsAResetAndGoesWithTheLevelManager) {
    qs::LevelTimeComponent& time = level->LevelTime();
    hud->SetTimer(&time);
    ASSERT_NE(time.ActiveTimer(), nullptr);
    EXPECT_EQ(hud->TimeComponent(), &time);
    EXPECT_EQ(hud->CurrentTimer(), time.ActiveTimer());

    // Kept for comparing only; after the reset it must not be followed.
    const qs::TimeCounter* before = time.ActiveTimer();
    time.ResetTimer();
    ASSERT_NE(time.ActiveTimer(), before);
    EXPECT_EQ(hud->CurrentTimer(), time.ActiveTimer()) << "the new counter, not the one reset away";

    // The time component goes with its manager, so the reference above is dead from here on and
    // only the hub may be asked.
    sim.world().destroy_now(&level->object());
    EXPECT_EQ(hud->TimeComponent(), nullptr);
    EXPECT_EQ(hud->CurrentTimer(), nullptr);
}

TEST_F(HudTimerWorld, GivenNoneOrAComponentNoManagerOwnsItKeepsNone) {
    qs::LevelTimeComponent loose;
    loose.Init();
    hud->SetTimer(&level->LevelTime());
    hud->SetTimer(nullptr);
    EXPECT_EQ(hud->TimeComponent(), nullptr);
    EXPECT_EQ(hud->CurrentTimer(), nullptr);

    sim.expect_error("HUDUpdates can only follow the level manager's time component");
    // The hub is given a good component again first, so the refusal has something to clear: after
    // the loose one it must follow nothing, not the component it had before.
    hud->SetTimer(&level->LevelTime());
    hud->SetTimer(&loose);
    EXPECT_EQ(hud->TimeComponent(), nullptr) << "nothing that could outlive its owner";
    EXPECT_EQ(hud->CurrentTimer(), nullptr);
    // Two calls above and two here: clearing the timer and being refused count as calls too.
    EXPECT_EQ(hud->SetTimerCalls(), 4);
}

}  // namespace

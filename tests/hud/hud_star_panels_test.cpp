// The star panels: the locator's slot, the container's intro and outro firings, the panels' and
// stat tracker's queries, the in-play stars, and the shipped panels' template driven by clicks.
#include "hud/hud_star_panels.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "combat/combat_health.hpp"
#include "combat/input_facade.hpp"
#include "combat/player_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_stars.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::HUDServiceLocator;

// One floor, (0,0,0) of a 150 s tower, rated 20,000 points and 90 s when the map is there, made
// the latest and the just-played level.
struct StarArena {
    // With map false the fixture supplies no floor ratings to the queries, so their thresholds
    // read 0 and the in-play stars keep the thresholds set on them.
    explicit StarArena(bool map = true) {
        progress_test::ProgressSetup setup;
        setup.map = map;
        setup.districts = R"([{"$type": "levels.DistrictParameters", "fields": {"DistrictName": "D0", "Index": 0,
            "TowerWithinDistrict": [{"$type": "levels.TowerParameters", "fields": {"TowerName": "Lighthouse",
              "TowerIndex": 0, "FloorData": [{"NumberOfFloors": 1, "FloorSize": "Small"}],
              "TimeToComplete": [150]}}]}}])";
        // Map rows count district, tower and floor from 1, while the level calls below count from
        // 0, so row (1, 1, 1) rates floor (0, 0, 0). Changing only one of the two leaves the floor
        // without its cut-offs.
        setup.rows["floorRatings"] =
            R"({"district": 1, "tower": 1, "floor": 1, "greatScoreCutoff": 20000, "greatTimeCutoff": 90})";
        setup.rows["recommendedGear"] = R"({"district": 1, "tower": 1, "floor": 1})";
        sim = progress_test::start(setup);
        level = qs::LevelManager::Instance();
        level->CurrentContainer()->SetLatestLevelData(
            level->FindDistrictParameters(0), level->FindTowerParameters(0, 0), 0, *level->HistoricalContainer());
        // The panels' Init takes its cut-offs from the just-played floor, so this has to be set
        // before a test fires or initialises a panel.
        level->HistoricalContainer()->SetJustPlayedLevel(0, 0, 0);
        level->LevelTime().ResetTimer();
    }

    // A container with both panels (unless left out) and, unless left out, a machine that
    // records every panel event it is sent.
    qs::HUDStarPanelContainer* MakeContainer(bool intro = true, bool outro = true, bool machine = true) {
        eng::World& world = sim->world();
        eng::Object* root = world.create_object("Panels");
        if (machine) {
            auto* fsm = root->add<eng::fsm::Fsm>();
            fsm->add_state("Idle");
            // Each event gets a state of its own name and a global transition into it, so the
            // machine accepts the events in whatever order a test fires them.
            for (const char* e : {"FireIntroPanel", "FinishIntroPanel", "FireOutroPanel", "RequestOutroPanel"}) {
                fsm->add_state(e);
                fsm->add_global(e, e);
            }
        }
        auto* container = root->add<qs::HUDStarPanelContainer>();
        if (intro)
            container->introPanel =
                eng::Ref<qs::HUDIntroStarPanel>(world.create_object("Intro", root)->add<qs::HUDIntroStarPanel>());
        if (outro)
            container->outroPanel =
                eng::Ref<qs::HUDOutroStarPanel>(world.create_object("Outro", root)->add<qs::HUDOutroStarPanel>());
        // The frame runs only after both panel references are set, because the container decides
        // on starting whether to wait for an intro. Stepping earlier would make it look like a
        // container with no intro panel.
        sim->step();
        return container;
    }
    // Searches the machine's history, where a sent event leaves a line such as
    // "event:FireIntroPanel". A test that expects false must ask before the event is first sent,
    // since later events do not remove the line. A container without a machine also answers false,
    // so a negative check only means something when there is one.
    static bool Sent(const qs::HUDStarPanelContainer& c, const std::string& event) {
        const eng::fsm::Fsm* fsm = c.fsm.get();
        if (!fsm) return false;
        for (const std::string& line : fsm->history())
            if (line == "event:" + event) return true;
        return false;
    }
    // The floor timer at that many elapsed seconds, standing still.
    void SetElapsed(float seconds) {
        qs::TimeCounter* timer = level->LevelTime().ActiveTimer();
        timer->Reset();
        // The counter has to run for Update to add the seconds, and is paused again afterwards so
        // that later frames add nothing. SetElapsed(90) therefore still reads exactly 90 after 70
        // frames.
        timer->Unpause();
        timer->Update(seconds);
        timer->Pause();
    }
    // Reads the property by name through the type's registered properties, not through the C++
    // method, so a query that is missing from the registration fails here. The failure does not
    // stop the test: an empty value is returned and the next check runs on it.
    eng::Value Read(eng::Component* c, const std::string& property) {
        eng::Value v;
        EXPECT_TRUE(c->type().get_value(static_cast<const eng::Component*>(c), property, v)) << property;
        return v;
    }

    // Owns the world and all that the tests create in it. The level pointer below and the
    // containers handed out are borrowed, and must not be used once the sim is gone.
    std::unique_ptr<eng::Sim> sim;
    qs::LevelManager* level = nullptr;
};

// The star count is fixed at 1 whatever the score, which lets a test tell NumScoreStars, copied
// from the card, from GotScoreStar, worked out against the cut-off.
qs::FrontendReportCard Card(int score, std::chrono::milliseconds levelTime) {
    qs::FrontendReportCard card;
    card.score = score;
    card.levelTime = levelTime;
    card.scoreStarCount = 1;
    return card;
}

TEST(HudServiceLocator, WakingRegistersTheScenesContainerOrABlankInEndlessAndDestructionPutsABlankBack) {
    StarArena a;
    eng::World& world = a.sim->world();
    // The slot holds the address of this local, so it must point elsewhere before the test
    // returns. The locators woken below see to that.
    qs::HUDBlankPanelContainer previous;
    HUDServiceLocator::SetStarPanelContainer(&previous);
    world.create_object("Bare HUD")->add<HUDServiceLocator>();
    EXPECT_EQ(&HUDServiceLocator::GetStarPanelContainer(), &previous) << "a scene without a container keeps it";

    // The container is made before the locator because the locator looks for it on waking, which
    // happens as it is added. In the reverse order the slot would keep its old content.
    qs::HUDStarPanelContainer* first = a.MakeContainer();
    world.create_object("HUD")->add<HUDServiceLocator>();
    EXPECT_EQ(&HUDServiceLocator::GetStarPanelContainer(), first);
    world.destroy_now(&first->object());
    qs::IPanelContainer& gone = HUDServiceLocator::GetStarPanelContainer();
    EXPECT_NE(&gone, &previous);
    EXPECT_FALSE(gone.IsIntroPanelActive()) << "a destroyed container reads as blank";

    qs::HUDStarPanelContainer* second = a.MakeContainer();
    eng::Object* hud = world.create_object("HUD 2");
    hud->add<HUDServiceLocator>();
    ASSERT_EQ(&HUDServiceLocator::GetStarPanelContainer(), second);
    // Only the locator's object goes; the second container is still alive, so the slot changes
    // because of the locator's end and not because its target died.
    world.destroy_now(hud);
    EXPECT_NE(&HUDServiceLocator::GetStarPanelContainer(), second) << "a locator's end puts a blank back";

    // Endless: a blank, even beside a container; it answers false and ignores both firings.
    a.level->SetCurrentLevelType(qs::LevelType::Endless);
    world.create_object("Endless HUD")->add<HUDServiceLocator>();
    qs::IPanelContainer& blank = HUDServiceLocator::GetStarPanelContainer();
    EXPECT_NE(&blank, second);
    blank.FireIntroPanel();
    blank.FireOutroPanel(Card(1, std::chrono::seconds(1)));
    EXPECT_FALSE(blank.IsIntroPanelActive() || blank.IsOutroPanelActive() || blank.HasFiredOutroPanel());
    // A real container's intro firing sets the time scale to 0, so a scale of 1 shows that the
    // blank did nothing.
    EXPECT_FLOAT_EQ(a.sim->clock().time_scale(), 1);
}

TEST(HudStarPanelContainer, TheIntroPanelHoldsTheHudFromTheFirstFrameFreezesPlayAndFinishesOnRequest) {
    StarArena a;
    qs::InputFacade* input = qs::InputFacade::Instance();
    ASSERT_NE(input, nullptr);
    qs::HUDStarPanelContainer* c = a.MakeContainer();
    // Two flags are in play. The container's is true while the intro is awaited as well as while
    // it shows, so the HUD is held from the start; the panel's own IsActive turns true only when
    // it is fired.
    EXPECT_TRUE(c->IsIntroPanelActive()) << "waiting from its first frame";
    EXPECT_FALSE(c->introPanel->IsActive);

    c->FireIntroPanel();
    EXPECT_FLOAT_EQ(a.sim->clock().time_scale(), 0);
    EXPECT_TRUE(input->InputDisabled());
    EXPECT_TRUE(c->introPanel->IsActive);
    EXPECT_TRUE(StarArena::Sent(*c, "FireIntroPanel"));
    EXPECT_EQ(c->introPanel->floorData->greatScoreCutoff, 20000) << "Init read the floor just played";

    c->FinishIntroPanel();
    EXPECT_FLOAT_EQ(a.sim->clock().time_scale(), 1);
    EXPECT_FALSE(input->InputDisabled());
    EXPECT_FALSE(c->IsIntroPanelActive());
    EXPECT_TRUE(StarArena::Sent(*c, "FinishIntroPanel"));
    // A request only puts the container back into waiting, which is enough to hold the HUD again.
    c->RequestFireIntroPanel();
    EXPECT_TRUE(c->IsIntroPanelActive());

    // Without a machine the flags still change.
    qs::HUDStarPanelContainer* silent = a.MakeContainer(true, true, false);
    silent->FireIntroPanel();
    EXPECT_TRUE(silent->introPanel->IsActive);
    silent->FinishIntroPanel();
    EXPECT_FALSE(silent->IsIntroPanelActive());

    // With no intro panel nothing could ever finish the wait, so there is none.
    qs::HUDStarPanelContainer* none = a.MakeContainer(false, true);
    EXPECT_FALSE(none->IsIntroPanelActive());
    none->FireIntroPanel();
    // The silent container's finish has put the scale back to 1, so this would catch a firing that
    // froze play with no panel to unfreeze it.
    EXPECT_FLOAT_EQ(a.sim->clock().time_scale(), 1);
    EXPECT_FALSE(StarArena::Sent(*none, "FireIntroPanel"));
}

TEST(HudStarPanelContainer, TheOutroPanelFiresOnlyAfterTheFloorIsClearedAndHoldsTheLevelLoadUntilFinished) {
    StarArena a;
    qs::HUDStarPanelContainer* c = a.MakeContainer();
    // Made before the floor is cleared, like the other container, so its refusal below comes from
    // the missing outro panel and not from an uncleared floor.
    qs::HUDStarPanelContainer* bare = a.MakeContainer(true, false);
    const qs::FrontendReportCard card = Card(20000, std::chrono::seconds(90));

    // A card fired too early is dropped, not kept for later: after LevelCleared is raised below,
    // the panel is still inactive.
    c->FireOutroPanel(card);
    EXPECT_FALSE(c->IsOutroPanelActive()) << "before the floor was cleared";
    a.level->OutroCinematicStarted.raise();
    EXPECT_TRUE(StarArena::Sent(*c, "RequestOutroPanel"));
    a.level->LevelCleared.raise();
    // Despite its name this turns true when the floor is cleared, before a card has been accepted
    // or a panel shown. IsOutroPanelActive is the one that tells whether the panel is up.
    EXPECT_TRUE(c->HasFiredOutroPanel());
    c->FireOutroPanel(nullptr);
    bare->FireOutroPanel(card);
    EXPECT_FALSE(c->IsOutroPanelActive() || StarArena::Sent(*c, "FireOutroPanel")) << "a card of none";
    EXPECT_FALSE(bare->IsOutroPanelActive() || StarArena::Sent(*bare, "FireOutroPanel")) << "no outro panel";

    HUDServiceLocator::SetStarPanelContainer(c);
    HUDServiceLocator::GetStarPanelContainer().FireOutroPanel(card);
    ASSERT_TRUE(c->IsOutroPanelActive());
    EXPECT_TRUE(StarArena::Sent(*c, "FireOutroPanel"));
    ASSERT_TRUE(c->outroPanel->eolData.has_value());
    EXPECT_EQ(c->outroPanel->eolData->score, 20000);
    // The panel points at the level's own collector instead of copying it, so tallies that change
    // after the firing still reach its queries.
    EXPECT_EQ(c->outroPanel->analytics(), &a.level->Analytics());

    // The level load waits at the end of each frame while the panel shows.
    a.level->LoadLevelJustPlayed();
    // Three frames are enough for the load to go through once the panel is finished, as the second
    // run of three shows, so staying in Campaign here means the load is really being held.
    a.sim->steps(3);
    EXPECT_EQ(a.sim->engine().active_scene(), "Campaign");
    c->FinishOutroPanel();
    EXPECT_FALSE(c->IsOutroPanelActive());
    a.sim->steps(3);
    EXPECT_NE(a.sim->engine().active_scene(), "Campaign");
    // The slot is static and outlives the arena, so it must let go of the container before the
    // arena destroys it.
    HUDServiceLocator::SetStarPanelContainer(nullptr);
}

TEST(HudStarPanels, QueriesReadTheFloorsCutOffsTheCardAndTheCollector) {
    StarArena a;
    qs::HUDStarPanelContainer* c = a.MakeContainer();
    // Opens the way for the outro firings in the loop below, which would otherwise be ignored.
    a.level->LevelCleared.raise();
    qs::HUDOutroStarPanel& outro = *c->outroPanel;
    qs::HUDIntroStarPanel& intro = *c->introPanel;
    // Init is called directly, so the floor's data is read without the time freeze and input lock
    // that come with FireIntroPanel.
    intro.Init();
    EXPECT_EQ(a.Read(&intro, "HighScoreThreshold").as_int(), 20000);
    EXPECT_EQ(a.Read(&intro, "HighScoreString").as_string(), "20,000");
    EXPECT_FLOAT_EQ(float(a.Read(&intro, "FastestTimeThreshold").as_float()), 60);
    EXPECT_EQ(a.Read(&intro, "FastestTimeString").as_string(), "01:30");
    EXPECT_EQ(a.Read(&intro, "BestScoreString").as_string(), "") << "never completed";

    struct Row {
        int score;
        int seconds;
        bool scoreStar, timeStar;
        const char* elapsed;
    };
    // Both cut-offs are inclusive. 20000 points in 90 s earns both stars, and one point less or
    // one second more loses the star concerned.
    const Row rows[] = {
        {20000, 90, true, true, "01:30"},
        {19999, 91, false, false, "01:31"},
        {25000, 65, true, true, "01:05"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.score) + " in " + std::to_string(row.seconds) + " s");
        // Each firing replaces the card of the one before, with no finish in between. The last
        // row's card stays in place, which is why FinalScore below reads 25,000.
        c->FireOutroPanel(Card(row.score, std::chrono::seconds(row.seconds)));
        EXPECT_EQ(a.Read(&outro, "GotScoreStar").as_bool(), row.scoreStar);
        EXPECT_EQ(a.Read(&outro, "GotTimeStar").as_bool(), row.timeStar);
        EXPECT_EQ(a.Read(&outro, "TimeElapsed").as_string(), row.elapsed);
        EXPECT_EQ(a.Read(&outro, "NumScoreStars").as_int(), 1);
    }
    EXPECT_EQ(a.Read(&outro, "FinalScore").as_string(), "25,000");
    EXPECT_TRUE(a.Read(&outro, "GotHitsStar").as_bool());
    // The hits star follows the level's flag at the moment of reading, not the card. The flag
    // stays set, and the tracker's HasBeenHit further down relies on it.
    a.level->SetWasPlayerHitThisLevel(true);
    EXPECT_FALSE(a.Read(&outro, "GotHitsStar").as_bool());

    qs::LevelAnalytics& counts = a.level->Analytics();
    counts.ResetTierOneLevelAnalytics();
    counts.OnPlayerPerformCombo(3);
    counts.OnPlayerPerformCombo(70);  // past the combo table, still a combo completed
    // Each call reports a finished run of hits and the highest is kept, so 7 followed by 4 leaves
    // 7.
    a.level->OnHitCountReset(7);
    a.level->OnHitCountReset(4);
    counts.EnemiesKilledByGun = 2;
    counts.OnPlayerHitEnemy(qs::LevelAnalytics::ActionType::Punch, qs::LevelAnalytics::KickDirection::All);
    counts.OnPlayerHitEnemy(qs::LevelAnalytics::ActionType::Kick, qs::LevelAnalytics::KickDirection::NormalE);
    a.level->OnPlayerEvaded();
    counts.EnemiesKilled = 3;
    eng::Object* pause = a.sim->world().create_object("Pause");
    // No frame runs between adding the tracker and reading it, so it must have found its collector
    // on waking.
    auto* tracker = pause->add<qs::HUDStatTracker>();
    const struct {
        const char* query;
        int count;
    } tallies[] = {{"NumCombos", 2},  {"HighestHitCount", 7}, {"NumGunKills", 2},
                   {"NumPunches", 1}, {"NumKicks", 1},        {"NumEvades", 1}};
    for (const auto& t : tallies) {
        SCOPED_TRACE(t.query);
        EXPECT_EQ(a.Read(&outro, t.query).as_int(), t.count);
        EXPECT_EQ(a.Read(tracker, t.query).as_int(), t.count);
    }
    EXPECT_EQ(a.Read(tracker, "EnemiesKilledStringNoTotal").as_string(), "3");
    EXPECT_TRUE(a.Read(tracker, "HasBeenHit").as_bool());
    // The fraction is cut off, not rounded: 1234.9 shows as 1,234. The elapsed 65.7 s below is cut
    // the same way, to 01:05.
    qs::ScoreManager::Instance()->AddScore(1234.9f);
    EXPECT_EQ(a.Read(tracker, "CurrentScore").as_string(), "1,234");
    a.SetElapsed(65.7f);
    EXPECT_EQ(a.Read(tracker, "TimeElapsedString").as_string(), "01:05");
    EXPECT_EQ(a.Read(&outro, "TimeLeftSeconds").as_int(), 0) << "an untimed counter has nothing left";

    counts.ResetTierOneLevelAnalytics();
    EXPECT_EQ(counts.PlayerCombosComplete + counts.HighestCombo, 0);
}

TEST(HudStarPanels, WithoutFloorDataCardOrCollectorTheQueriesAreZeroEmptyOrFalse) {
    StarArena a(false);
    qs::HUDStarPanelContainer* c = a.MakeContainer();
    qs::HUDOutroStarPanel& outro = *c->outroPanel;
    c->introPanel->Init();
    outro.Init();
    // The fallbacks of -1 here, "?" and true below are chosen to fail the checks, so a value of
    // the wrong type cannot pass for a genuine zero, empty text or false.
    for (const char* q : {"HighScoreThreshold", "FastestTimeThreshold", "NumScoreStars", "NumCombos", "NumEvades"}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(a.Read(&outro, q).as_float(-1), 0);
    }
    for (const char* q : {"HighScoreString", "FastestTimeString", "FinalScore", "TimeElapsed", "BestTimeString"}) {
        SCOPED_TRACE(q);
        EXPECT_EQ(a.Read(&outro, q).as_string("?"), "");
    }
    EXPECT_FALSE(a.Read(&outro, "GotScoreStar").as_bool(true));
    EXPECT_FALSE(a.Read(&outro, "GotTimeStar").as_bool(true));
    // A card without floor data earns no star against an unknown cut-off.
    a.level->LevelCleared.raise();
    // 99,999 points in 1 s would beat any plausible cut-off, and would also pass a plain
    // comparison with a missing score cut-off read as 0. The star must depend on the floor data
    // being there, while FinalScore needs only the card.
    c->FireOutroPanel(Card(99999, std::chrono::seconds(1)));
    EXPECT_FALSE(a.Read(&outro, "GotScoreStar").as_bool(true));
    EXPECT_EQ(a.Read(&outro, "FinalScore").as_string(), "99,999");
}

TEST(HudStarPanels, AStatTrackerWokenWithoutALevelManagerHasNoCollector) {
    // This test does without the arena, so it registers the game's types itself before a component
    // is added. The bare sim holds no level manager.
    register_game_types();
    eng::Sim bare;
    auto* tracker = bare.world().create_object("Pause")->add<qs::HUDStatTracker>();
    EXPECT_EQ(tracker->EnemiesKilledString(), "");
    EXPECT_EQ(tracker->NumCombos(), 0);
}

TEST(HudStarPanels, TheEnemiesKilledTextCountsAgainstTheFloorsDeclaredEnemies) {
    StarArena a;
    // Ten declared enemies, in two waves of 4 and 6 around an empty entry.
    auto* parameters = eng::make_asset<qs::LevelParameters>();
    for (int enemies : {4, 0, 6}) {
        // A count of 0 stands for a null wave, not a wave with an empty list, so the sum 4 + 6 =
        // 10 must step over an unset reference. Only the length of Enemies matters; its entries
        // are left blank.
        auto* wave = enemies ? eng::make_asset<qs::FlowToLinearWaveParameters>() : nullptr;
        if (wave) wave->Enemies.resize(size_t(enemies));
        parameters->Flows.push_back(eng::AssetRef<qs::FlowParameters>(wave));
    }
    a.level->CurrentContainer()->currentLevelParameters = parameters;
    auto* tracker = a.sim->world().create_object("Pause")->add<qs::HUDStatTracker>();
    // Set after the tracker has woken, so the text must read the kills from the collector when
    // asked.
    a.level->Analytics().EnemiesKilled = 3;
    EXPECT_EQ(tracker->EnemiesKilledString(), "3/10");
}

TEST(HudStars, TheScoreTimeAndHitsStarsFollowTheFloorsCutOffs) {
    StarArena a;
    eng::World& world = a.sim->world();
    // Hangs the fill sprite, and if asked a label, below the widget before its first frame. The
    // flag is tested at run time, so every widget type passed in must have a label member, even
    // the hits star that never gets one.
    auto star = [&](auto* widget, bool labelled) {
        eng::Object& o = widget->object();
        widget->starSprite = eng::Ref<eng::ui::Sprite>(world.create_object("Fill", &o)->add<eng::ui::Sprite>());
        if (labelled) widget->label = eng::Ref<eng::ui::Label>(world.create_object("Label", &o)->add<eng::ui::Label>());
        return widget;
    };
    // The player exists and has run a frame before the stars are made, so the hits star can find
    // its health on starting and listen for damage.
    eng::Object* player = world.create_object("Player");
    qs::CombatHealth* health = player->add<qs::CombatHealth>();
    health->LoadHealth(100);
    player->add<qs::PlayerController>();
    a.sim->step();

    auto* score = star(world.create_object("Score")->add<qs::HUDScoreStar>(), true);
    auto* time = star(world.create_object("Time")->add<qs::HUDTimeStar>(), true);
    auto* hits = star(world.create_object("Hits")->add<qs::HUDHitsStar>(), false);
    // Set before the stars' first frame, so their first refresh sees 89 s, one second inside the
    // cut-off of 90.
    a.SetElapsed(89);
    a.sim->step();
    // The in-play label has no thousands separator, unlike the panels' "20,000".
    EXPECT_EQ(score->label->text(), "20000");
    EXPECT_FLOAT_EQ(score->starSprite->fill_amount(), 0);
    EXPECT_EQ(time->label->text(), "01:30");
    EXPECT_FLOAT_EQ(time->starSprite->fill_amount(), 1) << "refreshed at once, 89 s in";
    EXPECT_FLOAT_EQ(hits->starSprite->fill_amount(), 1);

    qs::ScoreManager* scores = qs::ScoreManager::Instance();
    // Raised by hand, so the fill follows from the event alone and changes without a frame: 10000
    // of 20000 is 0.5. A full star stays at 1.
    scores->ScoreAdded.raise(10000);
    EXPECT_FLOAT_EQ(score->starSprite->fill_amount(), 0.5f);
    scores->ScoreAdded.raise(20000);
    EXPECT_FLOAT_EQ(score->starSprite->fill_amount(), 1);

    a.SetElapsed(90);
    a.sim->steps(30);  // under 0.95 s: not yet refreshed
    EXPECT_FLOAT_EQ(time->starSprite->fill_amount(), 1);
    // With the 30 before, 70 frames take the star past its 0.95 s refresh interval. The floor
    // timer is paused at 90 throughout, so only the refresh, not more elapsed time, empties it.
    a.sim->steps(40);
    EXPECT_FLOAT_EQ(time->starSprite->fill_amount(), 0) << "empty at exactly the cut-off";

    health->TakeDamage(5);
    EXPECT_FLOAT_EQ(hits->starSprite->fill_amount(), 0);
    health->LoadHealth(100);
    a.sim->step();
    EXPECT_FLOAT_EQ(hits->starSprite->fill_amount(), 0) << "for the rest of the floor";
    world.destroy_now(&hits->object());
    health->TakeDamage(5);  // no handler is left behind
}

TEST(HudStars, WithoutMapDataOrAPlayerTheStarsKeepTheirAuthoredThresholdsAndStayFull) {
    StarArena a(false);
    eng::World& world = a.sim->world();
    // Neither this star nor the time star gets a sprite or a label, so starting them and calling
    // CalculateFill must cope with unset references.
    auto* score = world.create_object("Score")->add<qs::HUDScoreStar>();
    score->scoreThreshold = 5000;
    auto* time = world.create_object("Time")->add<qs::HUDTimeStar>();
    time->timeThreshold = 120;
    auto* hits = world.create_object("Hits")->add<qs::HUDHitsStar>();
    hits->starSprite = eng::Ref<eng::ui::Sprite>(world.create_object("Fill")->add<eng::ui::Sprite>());
    a.sim->step();
    EXPECT_FLOAT_EQ(score->scoreThreshold, 5000);
    EXPECT_FLOAT_EQ(time->timeThreshold, 120);
    EXPECT_FLOAT_EQ(hits->starSprite->fill_amount(), 1);
    score->scoreThreshold = 0;
    score->CalculateFill(0);
    EXPECT_FLOAT_EQ(score->currentFill, 1) << "a cut-off of 0 is met, not NaN";
}

TEST(HudStarPanels, TimeTextsAreWholeMinutesAndSecondsAndNegativeTimesCountAsZero) {
    // Seconds are cut to whole ones, so 59.7 gives 00:59 and not 01:00. There is no hours field:
    // 6000 s is 100 minutes, and the minutes simply grow to three digits.
    const struct {
        double seconds;
        const char* text;
    } rows[] = {{90, "01:30"}, {59.7, "00:59"}, {-3, "00:00"}, {0, "00:00"}, {6000, "100:00"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(qs::StarPanelTimeText(row.seconds), row.text);
    }
}

}  // namespace

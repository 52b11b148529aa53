// The endless run's steps: the runner over its three chains, the chains' fast-forward past the
// start perk's waves, the endless wave's setup steps and the section change between waves, run
// with recording steps in the enemy controller's arena beside a level manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analytics/collectors/endless_analytics_submitter.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "enemies/pickup_pool.hpp"
#include "enemies/pickup_set.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "hud/hud_updates.hpp"
#include "levels/endless_bootstrapper.hpp"
#include "levels/endless_enemy_scale_up_monitor.hpp"
#include "levels/flow_finish_reporter.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level_flow_chain.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_flow_endless_next_section.hpp"
#include "levels/level_flow_endless_wave.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"
#include "levels/spawn_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "profile/customisation_player.hpp"
#include "profile/upgrades.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/enemies/controller_fixture.hpp"
#include "tests/levels/flow_test_kinds.hpp"

namespace {

using flow_test::Journal;
using flow_test::RecordingKind;
using flow_test::RecordingLinearWave;
using flow_test::RecordingStep;
using CP = qs::CustomisationPlayer;

// A section change that journals like a recording step, so a chain's run list can be followed.
class RecordingSection : public qs::FlowEndlessNextSectionParameters {
public:
    RecordingSection(std::string name, Journal* journal) : kind(std::move(name), journal) {}
    RecordingKind kind;
    // The class keeps the section-change type, so it fits in a chain's CutsceneFlows and can be
    // given a player controller, but the step it builds is the recording one.
    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback done) override { return kind.CreateFlow(done); }
};

// The template carries its own name, so a copy made in the world can be looked up as that name
// plus "(Clone)".
std::string EndlessCinematic(const std::string& name) {
    return R"({"name":")" + name + R"(","components":[{"type":"levels.PlayCinematicShot"}]})";
}

controller_test::Files EndlessFlowFiles() {
    // The scale-up monitor's folder may not have registered it yet; registration is idempotent.
    eng::register_type<qs::EndlessEnemyScaleUpMonitor>("levels.EndlessEnemyScaleUpMonitor");
    // The first three templates each carry the component the runner requires of them, and Plain
    // carries none, for the tests that need one missing. The reporter's machine goes from Idle
    // back to Idle on FlowFinished, so it can take the event any number of times and its history
    // can be counted.
    controller_test::Files files = {
        {"templates/Monitor.json", R"({"name":"Monitor","components":[{"type":"levels.EndlessEnemyScaleUpMonitor"}]})"},
        {"templates/Analytics.json",
         R"({"name":"Analytics","components":[{"type":"analytics.EndlessAnalyticsSubmitter"}]})"},
        {"templates/Reporter.json", R"({"name":"Reporter","components":[
            {"type":"fsm.Fsm","fields":{"name":"Visual","start":"Idle","states":[
                {"name":"Idle","transitions":{"FlowFinished":"Idle"}}]}},
            {"type":"levels.FlowFinishReporter"}]})"},
        {"templates/Plain.json", R"({"name":"Plain"})"},
    };
    for (const char* name : {"OutroBack", "OutroForward", "Intro"})
        files[std::string("templates/") + name + ".json"] = EndlessCinematic(name);
    return files;
}

// The world the tests here share: a level manager set to endless, a street bootstrapper, a factory
// with the HUD's wave counter bound to it, and a journal in which the recording steps write what
// happens to them. The helpers make steps that write to that journal, and the tests read the order
// of play back from it.
struct EndlessArena {
    EndlessArena() : arena(EndlessFlowFiles()) {
        level = world().create_object("Level")->add<qs::LevelManager>();
        level->SetCurrentLevelType(qs::LevelType::Endless);
        scenery = world().create_object("Scenery")->add<qs::EndlessBootstrapper>();
        arena.Step();
        settings = qs::SpawnParameters::Instance();
        binderParameters.WaveIndex = &waveIndex;
        binder = std::make_unique<qs::HUDNumbersBinder>(&binderParameters);
        // Bound before any step is built, since the binder counts waves as the factory announces
        // them.
        binder->Bind(factory);
        waveIndex.SetIntProvider([] { return 0; });
    }
    // Unbinding happens in the destructor's body, while the factory and the binder are both still
    // whole.
    ~EndlessArena() { binder->UnBind(factory); }

    eng::World& world() const { return arena.sim->world(); }
    eng::TemplateRef Template(const std::string& name) const {
        return eng::TemplateRef(arena.sim->content()->find_template(name));
    }
    // A wave the HUD numbers and analytics count, or a plain step.
    RecordingKind& Wave(const std::string& name) {
        RecordingKind& kind = kinds.emplace_back(name, &journal);
        kind.route = qs::FlowRoute::EndlessWave;
        kind.wave = kind.linearWave = true;
        return kind;
    }
    RecordingKind& Step(const std::string& name) { return kinds.emplace_back(name, &journal); }
    RecordingSection& Section(const std::string& name) { return sections.emplace_back(name, &journal); }
    // Names count from 1 while a chain's start index counts from 0, so Waves("E", 3) gives E1, E2
    // and E3, and start index 2 means E3.
    std::vector<eng::AssetRef<qs::FlowParameters>> Waves(const std::string& prefix, int count) {
        std::vector<eng::AssetRef<qs::FlowParameters>> waves;
        for (int i = 1; i <= count; ++i) waves.emplace_back(&Wave(prefix + std::to_string(i)));
        return waves;
    }
    qs::FlowParameters::CompletedCallback Done() {
        return [this] { journal.push_back("completed"); };
    }
    // The player's start perk: that many waves skipped.
    void StartPerk(int skipped) {
        // The profile is made on the first call and reused later. Each call clears the loadout
        // first, so the last call alone decides the perk, and zero leaves the loadout empty.
        if (!profile) profile = world().create_object(std::string(CP::ObjectName))->add<CP>();
        profile->temporaryUpgradeLoadout.clear();
        if (!skipped) return;
        auto modifier = std::make_shared<CP::ModifierUpgrade>();
        modifier->toWhat = qs::profile::ModifierToWhat::EndlessStart;
        // The modifier is the number of the first wave to play, one more than the waves skipped:
        // StartPerk(2) stores 3 and play begins with the third wave.
        modifier->modifier = skipped + 1;
        auto upgrade = std::make_shared<CP::TemporaryUpgrade>();
        upgrade->upgrade = modifier;
        profile->temporaryUpgradeLoadout.push_back(upgrade);
    }
    // Entries "start X" not followed by "cancel X": the steps actually played, in order.
    std::vector<std::string> Played() const {
        // "start E1", "cancel E1", "start intro" comes out as just "intro". A step that was
        // started and is still running counts as played.
        std::vector<std::string> played;
        for (const std::string& entry : journal) {
            if (entry.rfind("start ", 0) == 0) played.push_back(entry.substr(6));
            if (entry.rfind("cancel ", 0) == 0) {
                // Searches from the back because names such as "vend" come up again and again, and
                // a cancel belongs to the latest start of its name.
                const auto it = std::find(played.rbegin(), played.rend(), entry.substr(7));
                // A reverse iterator's base() points one past its element, so it is moved on by
                // one first to make erase hit the element found.
                if (it != played.rend()) played.erase(std::next(it).base());
            }
        }
        return played;
    }
    // A skipped entry is started and then cancelled, so after a fast-forward this is the number of
    // entries skipped, three for each wave that has a vending step and a section change.
    int Cancels() const {
        return int(std::count_if(journal.begin(), journal.end(),
                                 [](const std::string& e) { return e.rfind("cancel ", 0) == 0; }));
    }

    controller_test::Arena arena;
    qs::LevelManager* level = nullptr;
    qs::EndlessBootstrapper* scenery = nullptr;
    qs::SpawnParameters* settings = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
    qs::LevelFlowFactory factory{{}, {}};
    qs::HUDNumber waveIndex;
    qs::HUDNumbersBinderParameters binderParameters;
    std::unique_ptr<qs::HUDNumbersBinder> binder;
    // Deques, because the chains keep pointers to these elements and adding at a deque's end does
    // not move those already in it.
    std::deque<RecordingKind> kinds;
    std::deque<RecordingSection> sections;
    Journal journal;
};

// The leaf step of a runner, a chain's or the endless runner's, completed as a recording step.
std::shared_ptr<qs::LevelFlow> EndlessLeaf(const std::shared_ptr<qs::LevelFlow>& flow) {
    // Goes down from the runner to its current chain and from there to the chain's current step.
    // Anything else, a null flow included, fails both casts and is returned as it is.
    if (auto* runner = dynamic_cast<qs::LevelFlowEndlessRunner*>(flow.get()))
        return EndlessLeaf(runner->flowRunner->CurrentFlow);
    if (auto* chain = dynamic_cast<qs::LevelFlowEndlessChainBase*>(flow.get()))
        return EndlessLeaf(chain->flowRunner->CurrentFlow);
    return flow;
}
// Finishes whatever step is playing now, however deep it sits. False means that the leaf is no
// recording step, such as a plain delay, or that there is none.
bool CompleteEndlessLeaf(const std::shared_ptr<qs::LevelFlow>& top) {
    // Held by a shared pointer of its own, since completing the step can make its runner replace
    // the current flow while the step's code is still running.
    const std::shared_ptr<qs::LevelFlow> leaf = EndlessLeaf(top);
    if (auto* step = dynamic_cast<RecordingStep*>(leaf.get()))
        step->Complete();
    else if (auto* wave = dynamic_cast<RecordingLinearWave*>(leaf.get()))
        wave->Complete();
    else
        return false;
    return true;
}

// Three chains of recording waves, each wave followed by a vending step and one section change.
struct EndlessRun {
    // The counts are waves per chain. All three chains share one vending step, while each has a
    // section change of its own name, so the journal shows which chain a "cut" came from.
    EndlessRun(EndlessArena& a, int easy, int medium, int hard) : a(a) {
        vending = &a.Step("vend");
        for (auto* chain : {&easyChain, &mediumChain}) {
            chain->VendingMachineFlowParameters = vending;
            chain->CutsceneFlows = {&a.Section(chain == &easyChain ? "cut E" : "cut M")};
        }
        easyChain.Flows = a.Waves("E", easy);
        mediumChain.Flows = a.Waves("M", medium);
        hardChain.Flows = a.Waves("H", hard);
        hardChain.VendingMachineFlowParameters = vending;
        hardChain.CutsceneFlows = {&a.Section("cut H")};
        parameters.easyChain = &easyChain;
        parameters.mediumChain = &mediumChain;
        parameters.hardChain = &hardChain;
        // The intro belongs to the runner, not to a chain. Where it plays depends on the start
        // perk.
        parameters.introEvent = &a.Step("intro");
        parameters.EnemyScaleMonitorPrefab = a.Template("Monitor");
        parameters.EnemyAnalyticsSubmitterPrefab = a.Template("Analytics");
        parameters.FlowFinishReporterPrefab = a.Template("Reporter");
        // These three differ from one another so that a test can tell whether each reached its own
        // field of the monitor.
        parameters.scalePerWave = 2;
        parameters.healthMultiplierStep = 0.1f;
        parameters.damageMultiplierStep = 0.2f;
        // A fixed seed makes the hard chain's order the same on every run.
        parameters.randomSeed = 7;
    }
    // Built through the factory and started, with the street laid and updated once.
    std::shared_ptr<qs::LevelFlow> Started() {
        std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructLevelFlow(&parameters, a.Done());
        flow->Start();
        // Chains do nothing until the first street is laid, so without this the updates below
        // would leave the journal empty.
        a.scenery->MarkInitialLoadDone();
        // One update is not enough for every perk: a chain that follows another starts at its own
        // first update, so seven skipped waves over five easy ones need a second update for the
        // medium chain's two.
        for (int i = 0; i < 3; ++i) flow->Update(0.1f);
        return flow;
    }

    EndlessArena& a;
    RecordingKind* vending = nullptr;
    // Easy and medium chains keep the order they are given; the hard chain's plain type is the one
    // that shuffles.
    qs::FlowSortedEndlessChainParameters easyChain, mediumChain;
    qs::FlowEndlessChainParameters hardChain;
    qs::FlowEndlessRunnerParameters parameters;
};

TEST(EndlessFlow, TheStartPerkSkipsWavesAcrossTheChainsAndTheIntroPlaysBeforeTheFirstWavePlayed) {
    struct Row {
        const char* name;
        int easy, medium, perk;
        int skipped;                     // entries built, started and cancelled
        std::vector<std::string> plays;  // the steps played, in order, once the intro is done
    };
    // Every skipped wave takes its vending step and section change with it, so seven waves make 21
    // entries. In that row five waves go from the easy chain and two from the medium one, which
    // leaves M3 as the first to play.
    const Row rows[] = {
        {"no perk", 3, 3, 0, 0, {"intro", "E1"}},
        {"past the easy chain", 5, 5, 7, 21, {"intro", "M3"}},
        {"the easy chain's last wave", 3, 3, 3, 9, {"intro", "M1"}},
        {"two waves", 3, 3, 2, 6, {"intro", "E3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EndlessArena a;
        a.StartPerk(row.perk);
        EndlessRun run(a, row.easy, row.medium, 2);
        std::shared_ptr<qs::LevelFlow> flow = run.Started();
        EXPECT_EQ(a.Cancels(), row.skipped);
        EXPECT_EQ(a.Played(), std::vector<std::string>{"intro"});
        // Even a fast-forward that crosses from one chain into the next starts the intro once,
        // just ahead of the first wave played.
        EXPECT_EQ(std::count(a.journal.begin(), a.journal.end(), "start intro"), 1);
        ASSERT_TRUE(CompleteEndlessLeaf(flow));
        flow->Update(0.1f);  // a chain that follows starts at its first update
        EXPECT_EQ(a.Played(), row.plays);
        // Each skipped wave was built and announced, so the first played wave has its number.
        const int played = row.plays[1][1] - '0' + (row.plays[1][0] == 'M' ? row.easy : 0);
        // For "M3" after five easy waves the expected number is 3 + 5 = 8, which is also the seven
        // skipped waves plus one.
        EXPECT_EQ(a.binder->GetWaveNumber(), played);
    }
}

// Follows who is told about finished steps during and after the fast-forward, then reuses the same
// parameters to show that one run's start values do not carry over into the next.
TEST(EndlessFlow, SkippedStepsReachTheMonitorAloneAndASecondRunStartsFromTheHead) {
    EndlessArena a;
    qs_analytics_test::AnalyticsSession session(*a.arena.sim);
    a.StartPerk(2);
    EndlessRun run(a, 3, 3, 2);
    std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructLevelFlow(&run.parameters, a.Done());
    auto* runner = dynamic_cast<qs::LevelFlowEndlessRunner*>(flow.get());
    ASSERT_NE(runner, nullptr);
    a.arena.Step();  // the reporter's machine starts
    flow->Start();
    auto* easy = dynamic_cast<qs::LevelFlowSortedEndlessChain*>(runner->flowRunner->CurrentFlow.get());
    ASSERT_NE(easy, nullptr);
    // Two waves skipped makes the start index 2, which is E3 when counted from zero.
    EXPECT_EQ(easy->startWave, 2);
    // Set on the chain in which the fast-forward ends, so the intro is put in there and in no
    // other.
    EXPECT_TRUE(easy->insertCutscene);
    // Heard beside the monitor, which is the one receiver until the fast-forward is done.
    const qs::FlowRunner::FlowCompletedHandler monitor = qs::FlowRunner::FlowCompletedHandler::bind(
        runner->enemyScaleMonitor, &qs::EndlessEnemyScaleUpMonitor::OnEndlessWaveComplete);
    ASSERT_TRUE(runner->enemyScaleMonitor.alive());
    EXPECT_EQ(runner->enemyScaleMonitor->healthStep, 0.1f);
    EXPECT_EQ(runner->enemyScaleMonitor->damageStep, 0.2f);
    EXPECT_EQ(runner->enemyScaleMonitor->perWave, 2);
    EXPECT_TRUE(easy->flowRunner->FlowCompletedDelegate.contains(monitor));
    // With a count of one as well as the contains check above, nothing but the monitor can be
    // listening yet.
    EXPECT_EQ(easy->flowRunner->FlowCompletedDelegate.count(), 1u);
    std::vector<bool> heard;
    // The test's own listener goes on the same delegate, so it hears just what the monitor hears.
    easy->flowRunner->FlowCompletedDelegate.add([&](qs::FlowParameters* p) { heard.push_back(p->IsWave()); });

    // Starting the run may already have submitted events, so the later checks count from here.
    const size_t submitted = session.Named().size();
    eng::fsm::Fsm* visual = a.world().find("Reporter(Clone)")->get<eng::fsm::Fsm>();
    auto finished = [&] {
        return std::count(visual->history().begin(), visual->history().end(), "event:FlowFinished");
    };
    for (int i = 0; i < 3; ++i) flow->Update(0.1f);
    EXPECT_TRUE(a.journal.empty()) << "nothing runs before the street is laid";
    a.scenery->MarkInitialLoadDone();
    flow->Update(0.1f);
    // Two skipped waves give two groups of three: the wave, its vending step and its section
    // change. The intro has started but not finished, so it is not in the list.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true, false, false}));
    // The skipped waves were not really played, so neither the analytics nor the scene's machine
    // may hear of them, although the monitor must, for its scaling to match the wave reached.
    EXPECT_EQ(session.Named().size(), submitted);
    EXPECT_EQ(finished(), 0);
    EXPECT_EQ(a.Played(), std::vector<std::string>{"intro"});

    // After it, analytics and the scene hear every finished step.
    ASSERT_TRUE(CompleteEndlessLeaf(flow));  // the intro
    ASSERT_TRUE(CompleteEndlessLeaf(flow));  // E3
    // The intro and E3 are two finished steps for the reporter, but only E3 is a wave, so the
    // analytics gain a single event.
    EXPECT_EQ(finished(), 2);
    ASSERT_EQ(session.Named().size(), submitted + 1);
    EXPECT_EQ(session.Named().back().name, "Endless.Wave_Completed");
    // The six skipped entries plus the intro and E3.
    EXPECT_EQ(heard.size(), 8u);

    // A run past both sorted chains, then one without the perk: every chain starts from its head.
    flow->Cancel();
    a.StartPerk(7);
    run.Started()->Cancel();
    // Seven skipped waves use up three easy and three medium ones, which leaves one for the hard
    // chain. The medium chain's start index therefore equals its length, and the intro moves on to
    // the hard chain.
    EXPECT_EQ(run.mediumChain.StartWave, 3);
    EXPECT_FALSE(run.mediumChain.InsertCutscene);
    EXPECT_EQ(run.hardChain.StartWave, 1);
    EXPECT_TRUE(run.hardChain.InsertCutscene);
    a.journal.clear();
    // The chain parameters still hold the start values of the run before. A run without the perk
    // has to set them back, or it would begin partway through a chain.
    a.StartPerk(0);
    std::shared_ptr<qs::LevelFlow> second = run.Started();
    for (const auto* chain : {&run.easyChain, &run.mediumChain}) {
        EXPECT_EQ(chain->StartWave, 0);
    }
    EXPECT_EQ(run.hardChain.StartWave, 0);
    EXPECT_FALSE(run.hardChain.InsertCutscene);
    EXPECT_EQ(a.Cancels(), 0);
    EXPECT_EQ(a.Played(), std::vector<std::string>{"intro"});
    ASSERT_TRUE(CompleteEndlessLeaf(second));
    // With nothing skipped the intro still comes first, and the easy chain then opens with its
    // first wave.
    EXPECT_EQ(a.Played(), (std::vector<std::string>{"intro", "E1"}));
}

TEST(EndlessFlow, ChainsWaitForTheStreetAndSkipAWholeChainAtOnce) {
    EndlessArena a;
    // Destroyed at once, so the chains find no bootstrapper at all, which must make them wait just
    // as an unfinished street does.
    a.world().destroy_now(&a.scenery->object());
    a.StartPerk(3);
    EndlessRun run(a, 3, 2, 2);
    std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructLevelFlow(&run.parameters, a.Done());
    flow->Start();
    for (int i = 0; i < 3; ++i) flow->Update(0.1f);
    EXPECT_TRUE(a.journal.empty()) << "no bootstrapper";
    // The arena's own pointer still refers to the destroyed component, so the test uses this one
    // from here on.
    auto* scenery = a.world().create_object("Scenery")->add<qs::EndlessBootstrapper>();
    flow->Update(0.1f);
    EXPECT_TRUE(a.journal.empty()) << "the first scenery not laid";
    scenery->MarkInitialLoadDone();
    flow->Update(0.1f);
    // The easy chain skips whole, within one update, and the intro closes it.
    EXPECT_EQ(a.Cancels(), 9);
    EXPECT_EQ(a.Played(), std::vector<std::string>{"intro"});
    ASSERT_TRUE(CompleteEndlessLeaf(flow));
    auto* runner = static_cast<qs::LevelFlowEndlessRunner*>(flow.get());
    EXPECT_NE(dynamic_cast<qs::LevelFlowSortedEndlessChain*>(runner->flowRunner->CurrentFlow.get()), nullptr);
    // Index 1 is the medium chain. The runner has moved on to it, but the chain plays nothing
    // before its own update.
    EXPECT_EQ(runner->flowRunner->CurrentFlowIndex, 1);
    EXPECT_EQ(a.Played(), std::vector<std::string>{"intro"}) << "the medium chain waits for its update";
    flow->Update(0.1f);
    EXPECT_EQ(a.Played(), (std::vector<std::string>{"intro", "M1"}));
}

// Plays through one easy and one medium wave to reach the hard chain, then follows three passes
// over its six waves.
TEST(EndlessFlow, TheHardChainIsShuffledBySeedAndRepeatsReshuffledWithoutTheIntroForEver) {
    auto hardOrders = [](int seed) {
        EndlessArena a;
        EndlessRun run(a, 1, 1, 6);
        run.parameters.randomSeed = seed;
        std::shared_ptr<qs::LevelFlow> flow = run.Started();
        std::vector<std::vector<std::string>> orders(3);
        // Three passes take about sixty completed steps, the earlier chains included, so 200
        // leaves room to spare and still ends the loop if the chain stops repeating.
        for (int steps = 0; steps < 200 && orders[2].size() < 6; ++steps) {
            const size_t before = a.journal.size();
            if (!CompleteEndlessLeaf(flow)) break;
            flow->Update(0.1f);
            // Looks only at the entries this round added, so no start is counted twice.
            for (size_t i = before; i < a.journal.size(); ++i) {
                const std::string& entry = a.journal[i];
                // Section changes are journalled as "start cut H" and do not match, so only the
                // hard waves themselves get through.
                if (entry.rfind("start H", 0) != 0) continue;
                // Each start goes into the first list that is not yet full: starts 1 to 6 fill the
                // first pass, 7 to 12 the second and 13 to 18 the third.
                for (auto& order : orders)
                    if (order.size() < 6) {
                        order.push_back(entry.substr(6));
                        break;
                    }
            }
        }
        EXPECT_EQ(std::count(a.journal.begin(), a.journal.end(), "start intro"), 1);
        EXPECT_EQ(a.Cancels(), 0) << "a repeat starts at its first wave";
        EXPECT_EQ(std::count(a.journal.begin(), a.journal.end(), "completed"), 0) << "the runner never completes";
        return orders;
    };
    const auto seven = hardOrders(7);
    for (const auto& order : seven) {
        // Six different names in six places mean that each pass plays every wave once, with none
        // repeated or left out.
        EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 6u);
    }
    // Built again in a fresh arena, so the equal order can come only from the seed and not from
    // state left over.
    EXPECT_EQ(hardOrders(7), seven) << "the seed fixes the order";
    EXPECT_NE(seven[0], seven[1]) << "each repeat reshuffles";
    EXPECT_NE(seven[1], seven[2]);
    EXPECT_NE(hardOrders(8)[0], seven[0]);
}

// Checks the layout the fast-forward counts on: three entries a wave, so the start index times
// three is where play begins.
TEST(EndlessFlow, WaveKSitsAtThreeKFollowedByTheVendingStepAndADrawnSectionChange) {
    EndlessArena a;
    qs::FlowSortedEndlessChainParameters chain;
    chain.Flows = a.Waves("W", 3);
    RecordingKind& vending = a.Step("vend");
    chain.VendingMachineFlowParameters = &vending;
    RecordingSection &left = a.Section("cut L"), &right = a.Section("cut R");
    chain.CutsceneFlows = {&left, &right};
    std::set<const qs::FlowParameters*> drawn;
    // The section change is drawn at random for each place. Twenty builds of three places give
    // sixty draws, enough for both to turn up.
    for (int build = 0; build < 20; ++build) {
        std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructSortedEndlessFlowChain(chain, {});
        const auto& entries = *static_cast<qs::LevelFlowEndlessChainBase&>(*flow).flowRunner->LevelFlows;
        ASSERT_EQ(entries.size(), 9u);
        for (size_t k = 0; k < 3; ++k) {
            // W1 sits at entry 0, W2 at 3 and W3 at 6.
            EXPECT_EQ(entries[3 * k], chain.Flows[k]);
            EXPECT_EQ(entries[3 * k + 1].get(), &vending);
            drawn.insert(entries[3 * k + 2].get());
        }
    }
    EXPECT_EQ(drawn, (std::set<const qs::FlowParameters*>{&left, &right}));
    // Neither section was given a player by the test, so the reference checked here was filled in
    // while the chain was built.
    for (const RecordingSection* section : {&left, &right})
        EXPECT_EQ(section->playerController.get(), a.arena.player->get<qs::PlayerController>());

    // Without section changes their entries stay empty and wave k still sits at 3k.
    chain.CutsceneFlows.clear();
    chain.StartWave = 1;
    a.scenery->MarkInitialLoadDone();
    std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructSortedEndlessFlowChain(chain, a.Done());
    const auto& entries = *static_cast<qs::LevelFlowEndlessChainBase&>(*flow).flowRunner->LevelFlows;
    // The count stays at nine although a third of the entries are now empty; leaving them out
    // would shift every later wave and break the 3k rule.
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_FALSE(entries[2]);
    flow->Start();
    flow->Update(0.1f);
    EXPECT_EQ(a.Played(), std::vector<std::string>{"W2"});
    // Skipping W1 cancels the wave and its vending step. The empty section entry has nothing to
    // start, so it leaves no cancel.
    EXPECT_EQ(a.Cancels(), 2);
    // W2, vending, W3, vending: the empty entries are passed over without needing to be completed.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(CompleteEndlessLeaf(flow));
    EXPECT_EQ(a.journal.back(), "completed");

    // Without waves the chain waits ten seconds.
    a.journal.clear();
    // With no waves at all, a chain that finished at once would come round again with no time
    // passing; the delay gives it some length.
    qs::FlowEndlessChainParameters empty;
    std::shared_ptr<qs::LevelFlow> wait = a.factory.ConstructEndlessFlowChain(empty, a.Done());
    wait->Start();
    wait->Update(0.1f);
    auto* delay = dynamic_cast<qs::LevelFlowDelay*>(EndlessLeaf(wait).get());
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->DelayDuration, 10);
    // 9.75 s still falls short of the ten, and the 0.25 s that follows reaches it.
    wait->Update(9.75f);
    EXPECT_TRUE(a.journal.empty());
    wait->Update(0.25f);
    EXPECT_EQ(a.journal, Journal{"completed"});
}

TEST(EndlessFlow, CancellingTheRunnerCancelsTheStepPlayingAndNothingCompletesLater) {
    EndlessArena a;
    EndlessRun run(a, 2, 2, 2);
    std::shared_ptr<qs::LevelFlow> flow = run.Started();
    ASSERT_TRUE(CompleteEndlessLeaf(flow));  // the intro
    // The step and the inner runner are both held here, so they can still be used after the cancel
    // has let go of them.
    const std::shared_ptr<qs::LevelFlow> leaf = EndlessLeaf(flow);
    auto* runner = static_cast<qs::LevelFlowEndlessRunner*>(flow.get());
    const std::shared_ptr<qs::FlowRunner> inner = runner->flowRunner;
    flow->Cancel();
    EXPECT_EQ(a.journal.back(), "cancel E1");
    // A stub takes the cancelled step's place, so the later update has something harmless to run.
    EXPECT_NE(dynamic_cast<qs::LevelFlowStub*>(inner->CurrentFlow.get()), nullptr);
    EXPECT_EQ(inner->FlowCompletedDelegate.count(), 0u);
    // A completion that arrives late must not start the next step: the cancel has to stay the last
    // entry in the journal.
    static_cast<RecordingLinearWave&>(*leaf).Complete();
    flow->Update(0.1f);
    EXPECT_EQ(a.journal.back(), "cancel E1");
}

TEST(EndlessFlow, ARunnerTemplateWithoutItsComponentStopsTheRun) {
    struct Row {
        const char* lacking;
        const char* message;
        std::vector<std::string> made;  // the copies made before the run stopped
    };
    const Row rows[] = {
        {"monitor",
         "EnemyScaleIncrementor Flow is missing EndlessEnemyScaleUpMonitor component on Enemy Scale Monitor prefab",
         {}},
        {"analytics",
         "EnemyScaleIncrementor Flow is missing EndlessAnalyticsSubmitter component on EndlessAnalyticsSubmitter "
         "prefab",
         {"Monitor(Clone)"}},
        {"reporter",
         "EnemyScaleIncrementor Flow is missing FlowFinishReporter component on EndlessAnalyticsSubmitter prefab",
         {"Monitor(Clone)", "Analytics(Clone)"}},
    };
    // The rows follow the order in which the runner makes its copies, so each row finds one more
    // copy already made than the row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lacking);
        EndlessArena a;
        EndlessRun run(a, 1, 1, 1);
        // The nested conditional yields a reference to the chosen field, so only that one template
        // is replaced by Plain and the other two stay valid.
        const std::string lacking = row.lacking;
        (lacking == "monitor"     ? run.parameters.EnemyScaleMonitorPrefab
         : lacking == "analytics" ? run.parameters.EnemyAnalyticsSubmitterPrefab
                                  : run.parameters.FlowFinishReporterPrefab) = a.Template("Plain");
        try {
            a.factory.ConstructEndlessFlowRunner(run.parameters, {});
            ADD_FAILURE() << "built";
        } catch (const qs::MissingComponentError& e) {
            EXPECT_EQ(std::string(e.what()), row.message);
        }
        a.arena.Step();
        std::vector<std::string> made;
        // The copy of Plain is looked for too, and no row lists it: the copy that lacks its
        // component must not stay in the world.
        for (const char* copy : {"Monitor(Clone)", "Analytics(Clone)", "Reporter(Clone)", "Plain(Clone)"})
            if (a.world().find(copy)) made.push_back(copy);
        EXPECT_EQ(made, row.made);
    }
    // These parameters can be built only through the factory, so calling CreateFlow on them
    // directly throws.
    EXPECT_THROW(qs::FlowEndlessRunnerParameters().CreateFlow({}), std::logic_error);
    EXPECT_THROW(qs::FlowEndlessChainParameters().CreateFlow({}), std::logic_error);
    EXPECT_THROW(qs::FlowSortedEndlessChainParameters().CreateFlow({}), std::logic_error);
}

// ---- The endless wave

TEST(EndlessFlow, AnEndlessWaveRunsItsSetupStepsOneAnUpdateBeforeItSpawns) {
    // Each row places the set-maximum step differently among the three setup steps, or leaves it
    // out.
    struct Row {
        const char* name;
        int setMaximumAt;  // -1: none among the three setup steps
        int maximum;       // in force once the setup is done
    };
    // The step's 2 is in force at the end only when it comes second. As the first step it ends in
    // the same 6 as having none, and the 4 set below stays in no row.
    for (Row row : {Row{"no set-maximum", -1, 6}, Row{"set-maximum first", 0, 6}, Row{"set-maximum second", 1, 2}}) {
        SCOPED_TRACE(row.name);
        EndlessArena a;
        a.settings->MaxEnemiesOnscreen = 4;
        qs::FlowSetEnemySpeedsParameters speeds;
        qs::FlowSetEnemyTimingsParameters timings, moreTimings;
        qs::FlowSetMaxEnemiesParameters maximum;
        maximum.MaxEnemiesOnscreen = 2;
        qs::FlowEndlessLinearWaveParameters wave;
        wave.Enemies = std::vector<eng::TemplateRef>(3, a.Template("Grunt"));
        wave.setupParameters = {&speeds, &timings, &moreTimings};
        if (row.setMaximumAt >= 0) wave.setupParameters[size_t(row.setMaximumAt)] = &maximum;
        int started = 0;
        std::vector<qs::LevelFlow*> announced;
        // Added before the wave is built so that the wave's own announcement is caught. The setup
        // steps must not be in the list yet.
        a.factory.FlowConstructed.add([&](qs::LevelFlow* f) { announced.push_back(f); });
        std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructLevelFlow(&wave, a.Done());
        auto* endless = dynamic_cast<qs::LevelFlowEndlessLinearWave*>(flow.get());
        ASSERT_NE(endless, nullptr);
        EXPECT_EQ(announced, std::vector<qs::LevelFlow*>{flow.get()}) << "its setup steps are built as it starts";
        flow->Started.add([&] { ++started; });
        flow->Start();
        EXPECT_EQ(started, 1);
        // One update for each of the three setup steps. The wave is still in setup before each of
        // them and leaves it with the third, with no enemy made on the way.
        for (int update = 1; update <= 3; ++update) {
            SCOPED_TRACE(update);
            EXPECT_TRUE(endless->isInSetup);
            flow->Update(0.1f);
            EXPECT_EQ(endless->Enemies.Count(), 0);
        }
        EXPECT_FALSE(endless->isInSetup);
        EXPECT_EQ(a.settings->MaxEnemiesOnscreen, row.maximum);
        flow->Update(0.1f);
        // The fourth update is the first to spawn, and it brings one of the three enemies, not all
        // of them.
        EXPECT_EQ(endless->Enemies.Count(), 1);
    }
}

TEST(EndlessFlow, AnEndlessWaveWithoutSetupSpawnsAtOnceAndItsCancelStopsTheSetupAndItsEnemies) {
    EndlessArena a;
    qs::FlowEndlessLinearWaveParameters wave;
    wave.Enemies = std::vector<eng::TemplateRef>(2, a.Template("Grunt"));
    EXPECT_THROW(wave.CreateFlow({}), std::logic_error);
    std::shared_ptr<qs::LevelFlow> bare = a.factory.ConstructEndlessLinearWave(wave, a.Done());
    bare->Start();
    // With no setup steps to run, the very first update already spawns.
    bare->Update(0.1f);
    auto& spawning = static_cast<qs::LevelFlowEndlessLinearWave&>(*bare);
    ASSERT_EQ(spawning.Enemies.Count(), 1);
    // A reference that can tell when its object is gone, so it may be asked after the cancel, when
    // a plain pointer could not be used.
    const eng::Ref<eng::Object> enemy = spawning.Enemies.Enemies[0]->object().ref();
    bare->Cancel();
    a.arena.Step();
    EXPECT_FALSE(enemy.alive());

    // This step completes only when told to, so the wave stays in its setup until it is cancelled.
    RecordingKind& hold = a.Step("hold");
    wave.setupParameters = {&hold};
    std::shared_ptr<qs::LevelFlow> held = a.factory.ConstructEndlessLinearWave(wave, a.Done());
    held->Start();
    held->Update(0.1f);
    // The wave hands its update time on to the setup step it is running, here 0.1.
    EXPECT_EQ(a.journal, (Journal{"start hold", "update hold 0.1"}));
    held->Cancel();
    EXPECT_EQ(a.journal.back(), "cancel hold");
    EXPECT_EQ(std::count(a.journal.begin(), a.journal.end(), "completed"), 0);
}

// ---- The section change

// The HUD's next-section button, hidden, and a profile whose endless perk the loadout takes.
struct EndlessSection : ::testing::Test {
    EndlessSection() {
        eng::Object* root = a.world().create_object("UI Root(Clone)");
        hud = root->add<qs::HUDUpdates>();
        eng::Object* button = a.world().create_object("NextSectionButton");
        progress = button->add<qs::ProgressToNextSection>();
        // The button starts out inactive, so when a test finds it shown, the step under test
        // showed it.
        button->set_active(false);
        hud->NextSectionButton = button->ref();
        a.world().create_object("Listener")->add<eng::AudioListener>();
        a.StartPerk(0);
        auto modifier = std::make_shared<CP::ModifierUpgrade>();
        modifier->toWhat = qs::profile::ModifierToWhat::EndlessStart;
        modifier->ModeAvailable = qs::profile::UpgradeBase::Mode::Endless;
        auto owned = std::make_shared<CP::TemporaryUpgrade>();
        owned->upgrade = modifier;
        owned->numOfLimit = owned->originalLimit = 1;
        // The perk is owned but not in the loadout, which StartPerk(0) left empty. An entry found
        // there later was put there by the section change.
        a.profile->temporaryUpgrades = {owned};
        a.arena.Step();
        parameters.OutroCinematicPreviousFlowBack = a.Template("OutroBack");
        parameters.OutroCinematicPreviousFlowForward = a.Template("OutroForward");
        parameters.IntroCinematicNextFlow = a.Template("Intro");
        parameters.playerController = eng::Ref<qs::PlayerController>(player());
        // Well away from the origin, so a cinematic placed at the player can be told from one
        // placed at the origin.
        a.arena.player->set_position({3, 0, 0.5f});
    }
    qs::PlayerController* player() const { return a.arena.player->get<qs::PlayerController>(); }
    bool Shown() const { return progress->object().active_self(); }
    eng::Object* Copy(const std::string& name) const { return a.world().find(name + "(Clone)"); }
    void Finish(const std::string& name) {
        // Stands in for the shot playing to its end: it raises Finished and then removes the copy
        // at once, so a later lookup cannot find a used one. A failed assertion here leaves only
        // this helper, and the test goes on.
        eng::Object* copy = Copy(name);
        ASSERT_NE(copy, nullptr) << name;
        copy->get<qs::PlayCinematicShot>()->Finished.raise();
        a.world().destroy_now(copy);
    }
    std::shared_ptr<qs::LevelFlow> Started() {
        std::shared_ptr<qs::LevelFlow> flow = a.factory.ConstructLevelFlow(&parameters, a.Done());
        flow->Start();
        return flow;
    }

    EndlessArena a;
    qs::HUDUpdates* hud = nullptr;
    qs::ProgressToNextSection* progress = nullptr;
    qs::FlowEndlessNextSectionParameters parameters;
};

TEST_F(EndlessSection, TheButtonShowsOnceOnTheFirstUpdatePastTheDelay) {
    std::shared_ptr<qs::LevelFlow> flow = Started();
    EXPECT_EQ(hud->ResultsNodeUpdates(), 1);
    EXPECT_FALSE(Shown());
    // The step listens for the click from its start, not from when the button shows.
    EXPECT_EQ(progress->Clicked.count(), 1u);
    // Three halves make exactly 1.5 s, and the button is still hidden: the time has to go past the
    // delay, which the further 0.01 s does.
    for (int update = 1; update <= 3; ++update) {
        flow->Update(0.5f);
        EXPECT_FALSE(Shown()) << update;
    }
    flow->Update(0.01f);
    EXPECT_TRUE(Shown());
    // Hidden by hand, so that a step which kept showing the button on every update would be
    // caught.
    progress->object().set_active(false);
    for (int update = 0; update < 3; ++update) flow->Update(0.5f);
    EXPECT_FALSE(Shown()) << "shown only once";
    EXPECT_TRUE(a.journal.empty());
}

TEST_F(EndlessSection, AClickRefreshesThePlayerAndPlaysTheFacedOutroThenTheIntroAtTheOrigin) {
    struct Row {
        const char* name;
        qs::Facing facing;
        const char* outro;
        bool intro;
    };
    // Only facing left picks the back outro; right and undecided both take the forward one.
    for (Row row :
         {Row{"left", qs::Facing::Left, "OutroBack", true}, Row{"right", qs::Facing::Right, "OutroForward", true},
          Row{"no intro", qs::Facing::Undecided, "OutroForward", false}}) {
        SCOPED_TRACE(row.name);
        a.journal.clear();
        a.profile->temporaryUpgradeLoadout.clear();
        // The loadout and the token are cleared in every round, so finding them filled after the
        // click proves that this round's click did it.
        player()->damageToken = nullptr;
        player()->get<qs::CharacterFacing>()->CurrentFacing = row.facing;
        // This empties the shared parameters for good, so the row without an intro has to stay
        // last.
        if (!row.intro) parameters.IntroCinematicNextFlow = {};
        std::shared_ptr<qs::LevelFlow> flow = Started();
        // Two seconds is past the 1.5 s delay, so one update shows the button.
        flow->Update(2);
        ASSERT_TRUE(Shown());
        qs::PickupPool* pickups = qs::PickupPool::Instance();
        // One pickup lies ready, so the test can see at which point the pool is emptied.
        pickups->Add(std::make_shared<qs::PickupSet_Runtime>(eng::make_asset<qs::PickupSetDef>(), nullptr));
        a.world().send_message(&progress->object(), "OnClick");
        EXPECT_FALSE(Shown());
        // The step stops listening at the first click, so a second one cannot start another outro.
        EXPECT_EQ(progress->Clicked.count(), 0u);
        EXPECT_TRUE(a.scenery->blockRenderUpdate);
        EXPECT_EQ(a.profile->temporaryUpgradeLoadout.size(), 1u) << "the endless perks loaded";
        EXPECT_NE(player()->damageToken, nullptr);
        eng::Object* outro = Copy(row.outro);
        ASSERT_NE(outro, nullptr);
        EXPECT_NEAR(outro->position().x, 3, 1e-5f);
        // The copy's forward axis, turned by its rotation, must point along the world's x axis;
        // two unit vectors have a dot product of 1 only when they agree.
        EXPECT_NEAR(eng::dot(outro->rotation() * eng::Vec3{0, 0, 1}, eng::Vec3{1, 0, 0}), 1, 1e-5f);
        EXPECT_TRUE(a.journal.empty());
        EXPECT_EQ(pickups->GetPickupAvailableCount(), 1) << "the pickups stay through the outro";

        Finish(row.outro);
        // The pickups go when the outro ends, before any intro plays.
        EXPECT_EQ(pickups->GetPickupAvailableCount(), 0);
        if (row.intro) {
            eng::Object* intro = Copy("Intro");
            ASSERT_NE(intro, nullptr);
            EXPECT_NEAR(eng::length(intro->position()), 0, 1e-5f);
            EXPECT_TRUE(a.journal.empty());
            // The street stays blocked from the click until the last cinematic ends, and is freed
            // as the step completes.
            EXPECT_TRUE(a.scenery->blockRenderUpdate);
            Finish("Intro");
        }
        EXPECT_EQ(a.journal, Journal{"completed"});
        EXPECT_FALSE(a.scenery->blockRenderUpdate);
        // Another click and another update after the end must not complete the step a second time.
        progress->OnClick();
        flow->Update(2);
        EXPECT_EQ(a.journal.size(), 1u);
    }
}

// Cancels once while the button waits for its click and once while the outro plays. Both must
// leave the street free to update and no handler on the button.
TEST_F(EndlessSection, CancelledItLaysTheStreetHidesTheButtonAndNothingLaterCompletes) {
    for (bool clicked : {false, true}) {
        SCOPED_TRACE(clicked ? "during the outro" : "waiting");
        a.journal.clear();
        std::shared_ptr<qs::LevelFlow> flow = Started();
        flow->Update(2);
        if (clicked) progress->OnClick();
        flow->Cancel();
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(a.scenery->blockRenderUpdate);
        EXPECT_EQ(progress->Clicked.count(), 0u);
        progress->OnClick();
        // The cancel leaves the outro's copy in the world, so its end can still be raised. It must
        // neither start the intro nor complete the step.
        if (clicked) Finish("OutroForward");
        EXPECT_EQ(Copy("Intro"), nullptr);
        EXPECT_TRUE(a.journal.empty());
        // When Finish has not already removed it, a leftover copy goes here, so the next pass
        // cannot mistake it for its own.
        if (eng::Object* outro = Copy("OutroForward")) a.world().destroy_now(outro);
    }
}

TEST_F(EndlessSection, WithoutItsButtonOrPlayerItGoesOnAfterTheDelayFromTheOrigin) {
    hud->NextSectionButton = {};
    // Without its tag and with the reference below emptied, the player is still in the world but
    // the step has no way to reach it.
    a.arena.player->set_tag("Untagged");
    parameters.playerController = {};
    parameters.IntroCinematicNextFlow = {};
    player()->damageToken = nullptr;
    a.arena.sim->expect_error("endless section change finds no HUDUpdates");
    std::shared_ptr<qs::LevelFlow> flow = Started();
    // The expected error must be logged once and be the only one in the log.
    int errors = 0;
    for (const eng::LogRecord& r : a.arena.sim->log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    // Exactly 1.5 s is not yet past the delay. The next 0.1 s is, and with no button to wait for
    // the outro starts by itself.
    flow->Update(1.5f);
    EXPECT_EQ(Copy("OutroForward"), nullptr);
    flow->Update(0.1f);
    eng::Object* outro = Copy("OutroForward");
    ASSERT_NE(outro, nullptr);
    // The player still stands at x = 3, so the origin shows that its position was not used.
    EXPECT_NEAR(eng::length(outro->position()), 0, 1e-5f);
    EXPECT_EQ(player()->damageToken, nullptr) << "no player controller to rebuild";
    // No intro is set, so the end of the outro completes the step.
    Finish("OutroForward");
    EXPECT_EQ(a.journal, Journal{"completed"});
}

}  // namespace

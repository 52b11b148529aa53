// The steps that give a floor's flow list its structure: delays, chains, the intro cinematic,
// the section change behind its button, scripted sequences and the settings steps, run against
// the enemy controller's arena with a level manager on a floor of three sections.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "combat/character_body.hpp"
#include "combat/combat_health.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "hud/hud_service_locator.hpp"
#include "hud/hud_updates.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level_flow_chain.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_intro_cinematic.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/level_flow_next_section.hpp"
#include "levels/level_flow_run_fsm.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"
#include "levels/spawn_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "tests/enemies/controller_fixture.hpp"
#include "tests/levels/flow_test_kinds.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using flow_test::Journal;

// Cinematic templates carry the cinematic component; the tests raise its Finished themselves.
std::string StructuralCinematic(const std::string& name) {
    return R"({"name":")" + name + R"(","components":[{"type":"levels.PlayCinematicShot"}]})";
}

// The Sequence machine rests in Idle until StartFromFlow moves it to Taunt, whose 1.5 second wait
// leads on to Finished. The sequence test measures that wait, so the two numbers have to change
// together.
controller_test::Files StructuralFiles() {
    controller_test::Files files = {
        {"project.json",
         R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera","IntroCinematic"],"layers":["Default"]})"},
        {"resources/GameParams.json", level_test::files()["resources/GameParams.json"]},
        {"templates/Sequence.json", R"({"name":"Sequence","components":[{"type":"fsm.Fsm","fields":{
            "name":"Taunt","start":"Idle","states":[
              {"name":"Idle","transitions":{"StartFromFlow":"Taunt"}},
              {"name":"Taunt","actions":[{"$type":"fsm.Wait","fields":{"seconds":1.5}}],
               "transitions":{"Finished":"Finished"}},
              {"name":"Finished"}]}}]})"},
        {"templates/NoMachine.json", R"({"name":"NoMachine"})"},
        {"templates/Plain.json", R"({"name":"Plain"})"},
    };
    // File name and object name agree here, so a copy can be looked up later by the template's
    // name with "(Clone)" after it.
    for (const char* name : {"OutroBack", "OutroForward", "Intro", "SetIntro0", "SetIntro1", "SetIntro2"})
        files[std::string("templates/") + name + ".json"] = StructuralCinematic(name);
    return files;
}

// The HUD's panel container, journalling its intro panel.
struct RecordingPanels : qs::IPanelContainer {
    // Set this before registering the container: FireIntroPanel writes through it without a check.
    Journal* journal = nullptr;
    bool HasFiredOutroPanel() const override { return false; }
    void FireIntroPanel() override { journal->push_back("intro panel"); }
};

// A controller arena with a level manager on a known floor, and one journal into which the level's
// events and the flows' completions are written in the order they happen. The handlers capture
// this, so the fixture has to stay where it was constructed.
struct StructuralArena {
    StructuralArena() : arena(StructuralFiles()) {
        level = world().create_object("Level")->add<qs::LevelManager>();
        // The new manager gets a frame before its settings, container and flow factory are read
        // below.
        arena.Step();
        settings = qs::SpawnParameters::Instance();
        // TowerA's second floor: three sections of 4 between x 0 and 12.
        level->CurrentContainer()->SetLatestLevelData(
            level->FindDistrictParameters(0), level->FindTowerParameters(0, 0), 1, *level->HistoricalContainer());
        // Sections 4 wide have their middles at 2, 6 and 10. Tests call this again to put the
        // floor back on its first section after a pass has moved it on.
        level->SetLevelSides(0, 12);
        // Added before the handler of the NextSection fixture, so "section ended" stands ahead of
        // that fixture's "middle" entry in the journal.
        level->OnSectionEnded.add([this] { journal.push_back("section ended"); });
    }

    eng::World& world() const { return arena.sim->world(); }
    static qs::CinematicMode& mode() { return qs::Singleton<qs::CinematicMode>::Instance(); }
    qs::LevelFlowFactory& factory() const { return *level->FlowFactory(); }
    eng::TemplateRef Template(const std::string& name) const {
        return eng::TemplateRef(arena.sim->content()->find_template(name));
    }
    qs::FlowParameters::CompletedCallback Done(std::string entry = "completed") {
        return [this, entry] { journal.push_back(entry); };
    }
    // Counts the level's own entries among the cinematic mode's tokens, so a hold taken twice
    // would show as 2 and not pass for one.
    int Tokens() const {
        return int(std::count(mode().tokenManager.Tokens.begin(), mode().tokenManager.Tokens.end(), level));
    }
    // The copy of a cinematic template, and the end of its play.
    eng::Object* Copy(const std::string& name) const { return world().find(name + "(Clone)"); }
    // Ends a cinematic by raising Finished on its copy, so no play time has to pass. The assertion
    // leaves only this helper, not the calling test. The lookup is by name, so copies from an
    // earlier pass must be destroyed first.
    void Finish(const std::string& name) {
        eng::Object* copy = Copy(name);
        ASSERT_NE(copy, nullptr) << name;
        copy->get<qs::PlayCinematicShot>()->Finished.raise();
    }

    controller_test::Arena arena;
    qs::LevelManager* level = nullptr;
    qs::SpawnParameters* settings = nullptr;
    Journal journal;
};

TEST(StructuralFlow, ADelayCompletesOnceTheTimeHandedToItAddsUp) {
    struct Row {
        const char* name;
        float duration, step;
        bool cancel;
        int completesOn;  // 0: never
    };
    for (Row row : {Row{"4 s by 1.5", 4, 1.5f, false, 3}, Row{"reached exactly", 1, 0.5f, false, 2},
                    Row{"none", 0, 0.25f, false, 1}, Row{"cancelled", 1, 0.5f, true, 0}}) {
        SCOPED_TRACE(row.name);
        qs::FlowToDelayParameters parameters;
        parameters.DelayDuration = row.duration;
        int completions = 0, completedOn = 0;
        std::shared_ptr<qs::LevelFlow> delay = parameters.CreateFlow([&] { ++completions; });
        delay->Start();
        if (row.cancel) delay->Cancel();
        EXPECT_EQ(completions, 0) << "not inside Start";
        // Six updates run past the last expected completion, so a delay that completed twice would
        // show in the count.
        for (int update = 1; update <= 6; ++update) {
            delay->Update(row.step);
            if (completions && !completedOn) completedOn = update;
        }
        EXPECT_EQ(completedOn, row.completesOn);
        EXPECT_EQ(completions, row.completesOn ? 1 : 0);
    }
}

TEST(StructuralFlow, AChainRunsItsListAsOneStepAndItsCancelReachesTheInnerWave) {
    StructuralArena s;
    qs::FlowSetEnemySpeedsParameters speeds;
    speeds.Speeds = {1.5f};
    qs::FlowToLinearWaveParameters wave;
    wave.Enemies = std::vector<eng::TemplateRef>(2, s.Template("Grunt"));
    qs::FlowChainParameters chain;
    chain.Flows = {&speeds, &wave};
    // A nested step can't be built by its own parameters, since CreateFlow throws. It has to go
    // through the factory's ConstructLevelFlow, as in the loop below.
    EXPECT_EQ(chain.Route(), qs::FlowRoute::Nested);
    EXPECT_THROW(chain.CreateFlow({}), std::logic_error);
    std::vector<qs::LevelFlow*> announced;
    // Collects the flows that the factory announces. The chain's inner runner builds its steps one
    // at a time, so the list grows to 1 at Start and to 2 once the speeds step has given way to
    // the wave.
    s.factory().FlowConstructed.add([&](qs::LevelFlow* flow) { announced.push_back(flow); });

    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "run out");
        s.journal.clear();
        announced.clear();
        std::shared_ptr<qs::LevelFlow> flow = s.factory().ConstructLevelFlow(&chain, s.Done());
        auto* step = dynamic_cast<qs::LevelFlowChain*>(flow.get());
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(announced.empty()) << "a chain is not announced";
        flow->Start();
        ASSERT_EQ(announced.size(), 1u);
        flow->Update(0.1f);
        // The addresses are compared: the coordinator points at the list inside the parameters and
        // holds no copy, so the parameters have to outlive its use of them.
        EXPECT_EQ(qs::AICoordinator::Instance()->AttackSpeeds(), &speeds.Speeds);
        ASSERT_EQ(announced.size(), 2u);
        auto* inner = dynamic_cast<qs::LevelFlowLinearWave*>(step->flowRunner->CurrentFlow.get());
        ASSERT_NE(inner, nullptr);
        flow->Update(0.1f);
        flow->Update(0.1f);
        ASSERT_EQ(inner->Enemies.Count(), 2);
        // Held as a reference that can be asked whether its object still lives, because the
        // cancelled pass destroys this enemy.
        const eng::Ref<eng::Object> second = inner->Enemies.Enemies[1]->object().ref();
        // With one of two enemies dead the wave is unfinished, so the chain must not report
        // completion yet.
        inner->Enemies.Enemies[0]->object().get<qs::CombatHealth>()->Kill();
        EXPECT_TRUE(s.journal.empty());
        if (cancel) {
            flow->Cancel();
            s.arena.Step();
            EXPECT_FALSE(second.alive()) << "the inner wave's live enemy goes with the chain";
            // Cancelling puts a stub in the inner runner's place for the current flow, so the wave
            // is no longer the step being run.
            EXPECT_NE(dynamic_cast<qs::LevelFlowStub*>(step->flowRunner->CurrentFlow.get()), nullptr);
            EXPECT_TRUE(s.journal.empty());
        } else {
            // The last death completes the wave, the inner list and the chain in one call, with no
            // update between. The update that follows must not complete the chain a second time.
            second->get<qs::CombatHealth>()->Kill();
            EXPECT_EQ(s.journal, (Journal{"completed"}));
            flow->Update(0.1f);
            EXPECT_EQ(s.journal.size(), 1u);
        }
    }
}

// The floor's enemy count sums its top-level list, so a chain answers for the waves it holds,
// however deep; the steps that spawn nothing add nothing.
TEST(StructuralFlow, AChainCountsTheEnemiesOfTheWavesInsideIt) {
    // No arena is needed, because totals come from the parameters alone and nothing is spawned.
    // Even empty template references count, one for each entry in a wave's list.
    qs::FlowSetEnemySpeedsParameters speeds;
    qs::FlowToLinearWaveParameters pair;
    pair.Enemies = std::vector<eng::TemplateRef>(2);
    qs::FlowBossWaveParameters boss;
    boss.Bosses = std::vector<eng::TemplateRef>(1);
    boss.Enemies = std::vector<eng::TemplateRef>(2);
    qs::FlowChainParameters inner;
    inner.Flows = {&boss, nullptr};
    qs::FlowChainParameters outer;
    outer.Flows = {&speeds, &pair, &inner};
    // The boss wave gives 1 boss + 2 enemies = 3, and the null entry beside it adds nothing. The
    // outer chain then has 0 for the speeds, 2 for the pair and 3 for the inner chain, which makes
    // 5.
    EXPECT_EQ(inner.GetEnemyTotal(), 3);
    EXPECT_EQ(outer.GetEnemyTotal(), 5);
    EXPECT_EQ(qs::FlowChainParameters().GetEnemyTotal(), 0);
    // Holding waves does not make the chain a wave itself, although it answers for their enemies.
    EXPECT_FALSE(outer.IsWave());
}

TEST(StructuralFlow, AChainWithAnEmptyListWaitsTenSecondsAndKeepsTheMadeUpDelay) {
    StructuralArena s;
    qs::FlowChainParameters chain;
    // Construction writes the delay into the chain's own Flows, so the parameters are changed for
    // good. The second use finds that entry and must not add another, hence the size of 1 on both
    // passes.
    for (int use = 0; use < 2; ++use) {
        SCOPED_TRACE(use);
        s.journal.clear();
        std::shared_ptr<qs::LevelFlow> flow = s.factory().ConstructLevelFlow(&chain, s.Done());
        ASSERT_EQ(chain.Flows.size(), 1u);
        auto* delay = dynamic_cast<qs::FlowToDelayParameters*>(chain.Flows[0].get());
        ASSERT_NE(delay, nullptr);
        EXPECT_EQ(delay->DelayDuration, 10);
        flow->Start();
        // Three updates reach 7.5 seconds, short of 10; the fourth reaches 10 exactly and
        // completes the step.
        for (int update = 0; update < 3; ++update) flow->Update(2.5f);
        EXPECT_TRUE(s.journal.empty());
        flow->Update(2.5f);
        EXPECT_EQ(s.journal, (Journal{"completed"}));
    }
}

TEST(StructuralFlow, TheIntroCinematicCompletesTheStepAndTheIntroPanelFiresAfterTheNextStepStarted) {
    StructuralArena s;
    eng::Object* cinematic = s.world().create_object("Floor_IntroCinematic");
    cinematic->set_tag("IntroCinematic");
    auto* shot = cinematic->add<qs::PlayCinematicShot>();
    // Disabled beforehand, so that finding it enabled after Start shows that the step switched it
    // on.
    shot->set_enabled(false);
    flow_test::RecordingKind next("next", &s.journal);
    qs::FlowPlayIntroCinematicParameters intro;
    auto runner = qs::FlowRunner::Create({&intro, &next}, &s.factory());
    runner->Start();
    ASSERT_NE(dynamic_cast<qs::LevelFlowIntroCinematic*>(runner->CurrentFlow.get()), nullptr);
    EXPECT_TRUE(s.arena.sim->logged("[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for Floor_IntroCinematic"));
    EXPECT_TRUE(shot->enabled());
    // Passing time does not end this step; only the cinematic's Finished does.
    runner->Update(0.1f);
    runner->Update(0.1f);

    // The container is the one registered when the cinematic ends.
    RecordingPanels panels;
    panels.journal = &s.journal;
    qs::HUDServiceLocator::SetStarPanelContainer(&panels);
    shot->Finished.raise();
    // Raising Finished first completes the step, which makes the runner start the next one, and
    // only then fires the panel. Both happen inside the raise, without an update.
    EXPECT_EQ(s.journal, (Journal{"start next", "intro panel"}));
    EXPECT_EQ(runner->CurrentFlowIndex, 1);
    // The locator was given the address of a local, so the container is withdrawn as soon as the
    // check is done. The second half also runs without one.
    qs::HUDServiceLocator::ClearStarPanelContainer(&panels);

    // A floor left while its intro plays: the cinematic's end starts nothing.
    s.journal.clear();
    // This runner plays the same shot again while the first runner still exists. The empty journal
    // therefore also shows that the first runner's finished step no longer reacts to the
    // cinematic.
    auto stopped = qs::FlowRunner::Create({&intro, &next}, &s.factory());
    stopped->Start();
    stopped->ExitCleanly();
    shot->Finished.raise();
    EXPECT_TRUE(s.journal.empty());
    EXPECT_EQ(stopped->CurrentFlowIndex, 0);
}

TEST(StructuralFlow, AFloorWithoutAnIntroCinematicSkipsItAtTheFirstUpdate) {
    for (bool object : {false, true}) {
        SCOPED_TRACE(object ? "object without the cinematic" : "no object");
        StructuralArena s;
        if (object) s.world().create_object("Floor_IntroCinematic")->set_tag("IntroCinematic");
        qs::FlowPlayIntroCinematicParameters intro;
        std::shared_ptr<qs::LevelFlow> flow = s.factory().ConstructLevelFlow(&intro, s.Done());
        // The factory picks the skipping step both when no object has the tag and when the tagged
        // object lacks the cinematic component. That step completes at its first update, even with
        // zero time, and not inside Start.
        EXPECT_NE(dynamic_cast<qs::LevelFlowSkip*>(flow.get()), nullptr);
        flow->Start();
        EXPECT_TRUE(s.journal.empty());
        flow->Update(0);
        EXPECT_EQ(s.journal, (Journal{"completed"}));
    }
}

TEST(StructuralFlow, EverySectionChangeUsesTheNextSetOfACycleAndAnEmptyArrayTheAssetsOwn) {
    StructuralArena s;
    eng::Object* root = s.world().create_object("UI Root(Clone)");
    auto* hud = root->add<qs::HUDUpdates>();
    qs::FlowToNextSectionParameters parameters;
    parameters.OutroCinematicPreviousFlowBack = s.Template("OutroBack");
    parameters.OutroCinematicPreviousFlowForward = s.Template("OutroForward");
    parameters.IntroCinematicNextFlow = s.Template("Intro");
    // Builds a step without starting it. Creating the flow is already enough to choose the
    // cinematics and to update the HUD's results node, which the counts below rely on.
    auto built = [&] { return std::static_pointer_cast<qs::LevelFlowNextSection>(parameters.CreateFlow({})); };
    std::shared_ptr<qs::LevelFlowNextSection> own = built();
    EXPECT_EQ(own->OutroCinematicPreviousFlowBack, s.Template("OutroBack"));
    EXPECT_EQ(own->OutroCinematicPreviousFlowForward, s.Template("OutroForward"));
    EXPECT_EQ(own->IntroCinematicNextFlow, s.Template("Intro"));
    EXPECT_EQ(hud->ResultsNodeUpdates(), 1);

    // The sets fill only the intro field. An outro that comes out empty therefore shows that the
    // chosen set replaces the parameters' own cinematics entirely and is not mixed with them.
    for (int i = 0; i < 3; ++i) {
        auto* set = eng::make_asset<qs::WaveTransitionCinematicSet>();
        set->IntroCinematicNextFlow = s.Template(fmt::format("SetIntro{}", i));
        parameters.TransitionCinematics.emplace_back(set);
    }
    std::set<std::vector<std::string>> orders;
    for (int cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        std::vector<std::string> served;
        for (int change = 0; change < 3; ++change) {
            std::shared_ptr<qs::LevelFlowNextSection> step = built();
            EXPECT_FALSE(step->OutroCinematicPreviousFlowBack) << "the set's own, empty";
            served.push_back(step->IntroCinematicNextFlow->name());
        }
        // Within three changes no set repeats and none is left out, whatever the order.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(std::count(served.begin(), served.end(), fmt::format("SetIntro{}", i)), 1);
        orders.insert(served);
    }
    // Three sets have six possible orders. Two different ones among the six cycles are enough
    // here.
    EXPECT_GT(orders.size(), 1u) << "each cycle is shuffled afresh";
    // One update for the step built from the parameters' own cinematics, then 6 cycles of 3 steps:
    // 1 + 18 = 19.
    EXPECT_EQ(hud->ResultsNodeUpdates(), 19);
}

// A HUD with its next-section button, hidden, whose machine hears the button go.
struct SectionHud {
    explicit SectionHud(StructuralArena& s) {
        eng::Object* root = s.world().create_object("UI Root(Clone)");
        hud = root->add<qs::HUDUpdates>();
        machine = root->add<eng::fsm::Fsm>();
        machine->add_state("Shown");
        machine->add_state("Gone");
        // A global transition takes the event in whatever state the machine is, so one machine can
        // serve several passes without a way back to Shown.
        machine->add_global("AdvancedToNextWave", "Gone");
        eng::Object* button = s.world().create_object("NextSectionButton");
        progress = button->add<qs::ProgressToNextSection>();
        progress->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        auto* clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.5f;
        progress->ShowButtonAudio = clip;
        // Hidden from the start, so that Shown() turning true is the step's doing.
        button->set_active(false);
        hud->NextSectionButton = button->ref();
        s.world().create_object("Listener")->add<eng::AudioListener>();
        s.arena.Step();
        listener = s.world().find_first<eng::AudioListener>();
    }
    bool Shown() const { return progress->object().active_self(); }
    // The listener may have no audio source before a sound has been played, so a null source
    // counts as silence.
    bool Sounding() const {
        const auto* source = listener->object().get<eng::AudioSource>();
        return source && source->is_playing();
    }
    // Counts the events heard and not the state, because after the first one the machine is in
    // Gone already. History adds up over passes, so tests compare with a count taken beforehand.
    int Advanced() const {
        return int(std::count(machine->history().begin(), machine->history().end(), "event:AdvancedToNextWave"));
    }

    qs::HUDUpdates* hud = nullptr;
    eng::fsm::Fsm* machine = nullptr;
    qs::ProgressToNextSection* progress = nullptr;
    eng::AudioListener* listener = nullptr;
};

// The arena must be declared before the HUD, whose constructor builds its objects in the arena's
// world.
struct NextSection : ::testing::Test {
    NextSection() {
        parameters.OutroCinematicPreviousFlowBack = s.Template("OutroBack");
        parameters.OutroCinematicPreviousFlowForward = s.Template("OutroForward");
        parameters.IntroCinematicNextFlow = s.Template("Intro");
        s.arena.player->set_position({1.5f, 0, 0.25f});
        // The middle is read while the event is being raised, which shows whether the section has
        // moved on by then.
        s.level->OnSectionEnded.add([this] { s.journal.push_back(SectionMiddle()); });
    }
    std::string SectionMiddle() const { return fmt::format("middle {}", s.level->GetSectionMiddle().x); }
    std::shared_ptr<qs::LevelFlow> Started() {
        std::shared_ptr<qs::LevelFlow> flow = parameters.CreateFlow(s.Done());
        flow->Start();
        return flow;
    }
    // Sets the facing directly, without moving the player, whose position the outro is compared
    // with.
    void Face(qs::Facing facing) { s.arena.player->get<qs::CharacterFacing>()->CurrentFacing = facing; }

    StructuralArena s;
    SectionHud ui{s};
    qs::FlowToNextSectionParameters parameters;
};

TEST_F(NextSection, TheClickHidesTheButtonPlaysTheFacedOutroThenTheIntroAtTheNextSectionsMiddle) {
    struct Row {
        const char* name;
        qs::Facing facing;
        const char* outro;
    };
    // Only Left chooses the backward outro; the two facings without a direction fall to the
    // forward one.
    const Row rows[] = {{"left", qs::Facing::Left, "OutroBack"},
                        {"right", qs::Facing::Right, "OutroForward"},
                        {"undecided", qs::Facing::Undecided, "OutroForward"},
                        {"unknown", qs::Facing::Unknown, "OutroForward"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before moved the floor to its second section. Without this reset the next one
        // would end at middle 6 instead of 2.
        s.level->SetLevelSides(0, 12);
        s.journal.clear();
        Face(row.facing);
        std::shared_ptr<qs::LevelFlow> flow = Started();
        EXPECT_TRUE(ui.Shown());
        EXPECT_TRUE(ui.Sounding());
        flow->Update(0.1f);
        EXPECT_TRUE(s.journal.empty()) << "the step waits for the button";

        const int advanced = ui.Advanced();
        s.world().send_message(&ui.progress->object(), "OnClick");
        EXPECT_FALSE(ui.Shown());
        EXPECT_EQ(ui.Advanced(), advanced + 1);
        // The step lets go of the button at the first click, so a later click can't start the
        // change again.
        EXPECT_EQ(ui.progress->Clicked.count(), 0u);
        eng::Object* outro = s.Copy(row.outro);
        ASSERT_NE(outro, nullptr);
        EXPECT_EQ(s.Copy(row.outro == std::string("OutroBack") ? "OutroForward" : "OutroBack"), nullptr);
        // The outro plays where the player stands, with its own forward axis turned to +x. The
        // left-facing row expects the same rotation, so facing chooses the template and not the
        // direction.
        EXPECT_NEAR(outro->position().x, 1.5f, 1e-5f);
        EXPECT_NEAR(outro->position().z, 0.25f, 1e-5f);
        EXPECT_NEAR(eng::dot(outro->rotation() * eng::Vec3{0, 0, 1}, eng::Vec3{1, 0, 0}), 1, 1e-5f);
        EXPECT_TRUE(s.journal.empty());

        s.Finish(row.outro);
        // The section changes when the outro ends, not at the click. Listeners of the event still
        // see the first section, middle 2, while the intro is then placed at the second one's
        // middle, 4 + 4 / 2 = 6.
        EXPECT_EQ(s.journal, (Journal{"section ended", "middle 2"}));
        eng::Object* intro = s.Copy("Intro");
        ASSERT_NE(intro, nullptr);
        EXPECT_NEAR(intro->position().x, 6, 1e-5f);
        s.Finish("Intro");
        EXPECT_EQ(s.journal, (Journal{"section ended", "middle 2", "completed"}));
        // A stray second click, made on the component directly because its object is hidden by
        // now. It must leave the three entries as they are.
        ui.progress->OnClick();
        EXPECT_EQ(s.journal.size(), 3u);
        // Copies are looked up by name, so this row's must be gone at once or the next row would
        // find them.
        for (const char* copy : {row.outro, "Intro"}) s.world().destroy_now(s.Copy(copy));
    }
}

TEST_F(NextSection, WithoutCinematicsOrAPlayerItGoesStraightOn) {
    struct Row {
        const char* name;
        bool cinematics, player;
    };
    // Without a player only the outro is dropped and the intro still has to finish. Without
    // cinematics the click itself carries the step to completion.
    for (Row row : {Row{"no player", true, false}, Row{"no cinematics", false, true}}) {
        SCOPED_TRACE(row.name);
        s.journal.clear();
        // This empties the fixture's parameters for good, so the row without cinematics has to
        // come last.
        if (!row.cinematics)
            parameters.OutroCinematicPreviousFlowBack = parameters.OutroCinematicPreviousFlowForward =
                parameters.IntroCinematicNextFlow = {};
        // The step finds the player by tag, so taking the tag away hides the player while the
        // object stays in the arena.
        s.arena.player->set_tag(row.player ? "Player" : "Untagged");
        std::shared_ptr<qs::LevelFlow> flow = Started();
        ui.progress->OnClick();
        EXPECT_EQ(s.Copy("OutroForward"), nullptr);
        if (row.cinematics) s.Finish("Intro");
        EXPECT_EQ(s.journal.back(), "completed");
        // The floor is not reset between the rows, so the second ends its section at middle 6.
        // Counting this one entry keeps the check independent of that.
        EXPECT_EQ(std::count(s.journal.begin(), s.journal.end(), "section ended"), 1);
    }
}

TEST_F(NextSection, CancelledItHidesTheButtonAndNothingLaterMovesTheSectionOrTheRunner) {
    for (const char* when : {"waiting", "during the outro", "during the intro"}) {
        SCOPED_TRACE(when);
        s.level->SetLevelSides(0, 12);
        s.journal.clear();
        std::shared_ptr<qs::LevelFlow> flow = Started();
        const std::string phase = when;
        if (phase != "waiting") ui.progress->OnClick();
        // The player's facing is left as the arena made it, which leads to the forward outro.
        if (phase == "during the intro") s.Finish("OutroForward");
        // Empty while waiting or during the outro, since the section ends only after the outro.
        // During the intro it already holds "section ended" and "middle 2", and these must stay
        // the last entries.
        const Journal before = s.journal;
        const int advanced = ui.Advanced();
        flow->Cancel();
        EXPECT_FALSE(ui.Shown());
        // While waiting, the cancel hides the button and so sends the event. In the other phases
        // the click has already sent it, and the cancel must not repeat it.
        EXPECT_EQ(ui.Advanced(), advanced + (phase == "waiting" ? 1 : 0)) << "the scene hears the button go once";
        EXPECT_EQ(ui.progress->Clicked.count(), 0u);
        ui.progress->OnClick();
        // The end of a cinematic that outlives its step. Finish needs the copy to exist, so this
        // also shows that cancelling leaves the copy in the world.
        if (phase == "during the outro") s.Finish("OutroForward");
        if (phase == "during the intro") s.Finish("Intro");
        EXPECT_EQ(s.journal, before);
        if (phase != "during the intro") {
            EXPECT_EQ(s.Copy("Intro"), nullptr);
        }
        if (phase == "waiting") {
            EXPECT_EQ(s.Copy("OutroForward"), nullptr);
        }
        // Which copies exist depends on the phase, so each is looked up before it is destroyed.
        for (const char* copy : {"OutroForward", "Intro"})
            if (eng::Object* o = s.Copy(copy)) s.world().destroy_now(o);
    }
}

TEST(StructuralFlow, ASectionChangeWithoutItsButtonWarnsAndGoesOnAtOnce) {
    StructuralArena s;
    qs::FlowToNextSectionParameters parameters;
    eng::Object* root = s.world().create_object("UI Root(Clone)");
    auto* hud = root->add<qs::HUDUpdates>();
    for (const char* row : {"no HUDUpdates", "no button", "button without the component"}) {
        SCOPED_TRACE(row);
        s.journal.clear();
        s.arena.sim->clear_log();
        const std::string kind = row;
        // Both the component and its object are switched off, so the search for a HUD comes up
        // empty. The later rows switch them on again.
        hud->set_enabled(kind != "no HUDUpdates");
        root->set_active(kind != "no HUDUpdates");
        hud->NextSectionButton = kind == "no button" ? eng::Ref<eng::Object>() : s.world().create_object("Bare")->ref();
        std::shared_ptr<qs::LevelFlow> flow = parameters.CreateFlow(s.Done());
        int warnings = 0;
        // Counted before Start, because the warning comes from creating the flow.
        for (const eng::LogRecord& r : s.arena.sim->log())
            warnings += r.level == eng::LogLevel::Warning && r.text.find("section change") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        flow->Start();
        // These parameters name no cinematics, so with no button to wait for the whole change
        // happens inside Start.
        EXPECT_EQ(s.journal, (Journal{"section ended", "completed"}));
    }
}

TEST(StructuralFlow, ASequenceHoldsTheFightForTheLevelUntilItsMachineFinishes) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        StructuralArena s;
        // Drops any hold the level has, so the single token after Start can only be the
        // sequence's.
        s.mode().SetCinematicMode(false, s.level);
        qs::FlowRunFSMParameters parameters;
        parameters.fsmPrefab = s.Template("Sequence");
        std::shared_ptr<qs::LevelFlow> flow = parameters.CreateFlow(s.Done());
        auto& sequence = static_cast<qs::LevelFlowRunFSM&>(*flow);
        // The copy is made when the flow is created; Start only takes the hold and sends
        // StartFromFlow.
        ASSERT_TRUE(sequence.fsm.alive());
        const eng::Ref<eng::Object> copy = sequence.fsm->object().ref();
        flow->Start();
        EXPECT_EQ(s.Tokens(), 1);
        s.arena.Step();
        EXPECT_EQ(sequence.fsm->current_state(), "Taunt");
        EXPECT_NE(std::find(sequence.fsm->history().begin(), sequence.fsm->history().end(), "event:StartFromFlow"),
                  sequence.fsm->history().end());
        int frames = 0;
        // The bound keeps a machine that never finishes from hanging the test; the checks after
        // the loop then fail.
        for (; frames < 200 && s.journal.empty(); ++frames) {
            // Frame 32 has to fall inside the 1.5 second wait. Were the machine finished by then,
            // the cancelled pass would find a completion in the journal.
            if (cancel && frames == 32) {
                flow->Cancel();
                break;
            }
            // The world's step moves the machine, and the update afterwards lets the flow notice
            // that it has finished. The time check allows two frames for this.
            s.arena.Step();
            flow->Update(float(controller_test::kStep));
        }
        if (!cancel) {
            EXPECT_NEAR(frames * controller_test::kStep, 1.5, 2 * controller_test::kStep);
            EXPECT_EQ(s.journal, (Journal{"completed"}));
        }
        EXPECT_EQ(s.Tokens(), 0);
        EXPECT_FALSE(s.mode().IsActive());
        s.arena.Step();
        EXPECT_FALSE(copy.alive());
        // Updating or cancelling an ended sequence must do nothing: one completion stays one, and
        // a cancelled sequence stays silent.
        flow->Update(0.1f);
        flow->Cancel();
        EXPECT_EQ(s.journal.size(), cancel ? 0u : 1u);
    }
}

TEST(StructuralFlow, ASequenceTemplateWithoutAMachineHoldsNothingAndEndsAtItsFirstUpdate) {
    StructuralArena s;
    // The level takes its hold first. A step without a machine must neither add a second token nor
    // release this one, so the count is 1 throughout.
    s.mode().SetCinematicMode(true, s.level);
    s.arena.sim->expect_error("NoMachine has no state machine");
    qs::FlowRunFSMParameters parameters;
    parameters.fsmPrefab = s.Template("NoMachine");
    std::shared_ptr<qs::LevelFlow> flow = parameters.CreateFlow(s.Done());
    flow->Start();
    EXPECT_EQ(s.Tokens(), 1) << "the between-waves hold stays";
    EXPECT_TRUE(s.journal.empty());
    flow->Update(0);
    EXPECT_EQ(s.journal, (Journal{"completed"}));
    EXPECT_EQ(s.Tokens(), 1);
    s.arena.Step();
    EXPECT_EQ(s.world().find("NoMachine(Clone)"), nullptr);
}

TEST(StructuralFlow, SettingsStepsTakeOneUpdateEachAndTheNextWaveKindDecidesTheLimit) {
    StructuralArena s;
    qs::FlowSetEnemySpeedsParameters speeds;
    speeds.Speeds = {1.2f, 0.8f};
    qs::FlowSetEnemyTimingsParameters timings;  // empty: the coordinator's default pacing
    qs::FlowSetMaxEnemiesParameters most;
    most.MaxEnemiesOnscreen = 2;
    qs::FlowSetEnemySpawnSideParameters side;
    side.ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnLeft;
    qs::FlowToLinearWaveParameters linear;
    linear.Enemies = std::vector<eng::TemplateRef>(3, s.Template("Grunt"));
    linear.MaxEnemiesOnscreen = 3;
    qs::FlowBossWaveParameters boss;
    // The boss wave gets the same three grunts and the same limit as the linear one, so only the
    // kind of wave can explain a different result.
    boss.Bosses = linear.Enemies;
    boss.MaxEnemiesOnscreen = 3;
    qs::AICoordinator* coordinator = qs::AICoordinator::Instance();

    for (qs::FlowParameters* waveKind : std::vector<qs::FlowParameters*>{&linear, &boss}) {
        const bool isLinear = waveKind == &linear;
        SCOPED_TRACE(isLinear ? "linear" : "boss");
        // The settings object is shared, and the first pass leaves its limit and side changed.
        // Both start from values that no step here sets, so a step that did nothing would be
        // noticed.
        s.settings->MaxEnemiesOnscreen = 6;
        s.settings->ValidSpawnSides = qs::SpawnParameters::SpawnSide::SpawnBoth;
        auto runner = qs::FlowRunner::Create({&speeds, &timings, &most, &side, waveKind}, &s.factory());
        runner->Start();
        EXPECT_EQ(coordinator->AttackSpeeds(), &speeds.Speeds);
        // The speeds already took effect in Start. Each update then completes one settings step
        // and starts the next, so after four the wave at index 4 is current.
        for (int index = 1; index <= 4; ++index) {
            runner->Update(0.1f);
            EXPECT_EQ(runner->CurrentFlowIndex, index);
        }
        ASSERT_NE(coordinator->AttackTimings(), nullptr);
        EXPECT_EQ(*coordinator->AttackTimings(), std::vector<float>{4});
        // The linear wave writes its own limit of 3 over the 2 from the step before it. The boss
        // wave leaves the 2 standing, although its parameters also say 3.
        EXPECT_EQ(s.settings->MaxEnemiesOnscreen, isLinear ? 3 : 2);
        EXPECT_EQ(s.settings->ValidSpawnSides, qs::SpawnParameters::SpawnSide::SpawnLeft);
        for (int frame = 0; frame < 4; ++frame) runner->Update(0.1f);
        // The limit shows in the fight too: after four updates all 3 linear enemies are out, but
        // only 2 of the 3 bosses.
        EXPECT_EQ(static_cast<qs::EnemyWaveFlow&>(*runner->CurrentFlow).Enemies.Count(), isLinear ? 3 : 2);
        // The wave is ended and the world given a frame, so that its enemies do not carry over
        // into the next pass.
        runner->ExitCleanly();
        s.arena.Step();
    }
}

}  // namespace

// The steps that give a floor's flow list its structure, run against the enemy controller's
// arena with a level manager on a floor of three sections.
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
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_intro_cinematic.hpp"
#include "levels/level_flow_linear_wave.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/progress_to_next_section.hpp"
#include "levels/spawn_parameters.hpp"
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
    for (const char* name : {"OutroBack", "OutroForward", "Intro", "SetIntro0", "SetIntro1", "SetIntro2"})
        files[std::string("templates/") + name + ".json"] = StructuralCinematic(name);
    return files;
}

// The HUD's panel container, journalling its intro panel.
struct RecordingPanels : qs::IPanelContainer {
    Journal* journal = nullptr;
    bool HasFiredOutroPanel() const override { return false; }
    void FireIntroPanel() override { journal->push_back("intro panel"); }
};

struct StructuralArena {
    StructuralArena() : arena(StructuralFiles()) {
        level = world().create_object("Level")->add<qs::LevelManager>();
        arena.Step();
        settings = qs::SpawnParameters::Instance();
        // TowerA's second floor: three sections of 4 between x 0 and 12.
        level->CurrentContainer()->SetLatestLevelData(
            level->FindDistrictParameters(0), level->FindTowerParameters(0, 0), 1, *level->HistoricalContainer());
        level->SetLevelSides(0, 12);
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
    int Tokens() const {
        return int(std::count(mode().tokenManager.Tokens.begin(), mode().tokenManager.Tokens.end(), level));
    }
    // The copy of a cinematic template, and the end of its play.
    eng::Object* Copy(const std::string& name) const { return world().find(name + "(Clone)"); }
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

TEST(StructuralFlow, TheIntroCinematicCompletesTheStepAndTheIntroPanelFiresAfterTheNextStepStarted) {
    StructuralArena s;
    eng::Object* cinematic = s.world().create_object("Floor_IntroCinematic");
    cinematic->set_tag("IntroCinematic");
    auto* shot = cinematic->add<qs::PlayCinematicShot>();
    shot->set_enabled(false);
    flow_test::RecordingKind next("next", &s.journal);
    qs::FlowPlayIntroCinematicParameters intro;
    auto runner = qs::FlowRunner::Create({&intro, &next}, &s.factory());
    runner->Start();
    ASSERT_NE(dynamic_cast<qs::LevelFlowIntroCinematic*>(runner->CurrentFlow.get()), nullptr);
    EXPECT_TRUE(s.arena.sim->logged("[QS-DIAG-INTRO] LevelFlowIntroCinematic.Start for Floor_IntroCinematic"));
    EXPECT_TRUE(shot->enabled());
    runner->Update(0.1f);
    runner->Update(0.1f);

    // The container is the one registered when the cinematic ends.
    RecordingPanels panels;
    panels.journal = &s.journal;
    qs::HUDServiceLocator::SetStarPanelContainer(&panels);
    shot->Finished.raise();
    EXPECT_EQ(s.journal, (Journal{"start next", "intro panel"}));
    EXPECT_EQ(runner->CurrentFlowIndex, 1);
    qs::HUDServiceLocator::ClearStarPanelContainer(&panels);

    // A floor left while its intro plays: the cinematic's end starts nothing.
    s.journal.clear();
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
        EXPECT_NE(dynamic_cast<qs::LevelFlowSkip*>(flow.get()), nullptr);
        flow->Start();
        EXPECT_TRUE(s.journal.empty());
        flow->Update(0);
        EXPECT_EQ(s.journal, (Journal{"completed"}));
    }
}

}  // namespace

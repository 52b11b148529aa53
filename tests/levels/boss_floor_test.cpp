// The shipped boss floor played through: the title's music and the floor's cross-fade, then the
// floor's whole flow, each enemy put down through its health: the intro, the first fight, the
// pause, the taunt, the button, the section change with its cinematics, the boss, and the outro
// that completes the floor.
#include <gtest/gtest.h>

#include "combat/input_facade.hpp"
#include "combat/player_controller.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "hud/hud_updates.hpp"
#include "levels/audio_manager.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "tests/levels/boss_floor_fixture.hpp"
#include "tests/levels/star_panel_clicks.hpp"

namespace {

using boss_floor_test::BossFloorRun;

std::string BossFloorClipOn(const eng::AudioSource* source) {
    return source && source->clip ? std::string(source->clip->path()) : std::string();
}

bool BossFloorModeOn() { return qs::Singleton<qs::CinematicMode>::Instance().IsActive(); }

bool BossFloorInputOff() {
    const qs::InputFacade* input = qs::ExistingInstance<qs::InputFacade>();
    return input && input->InputDisabled();
}

TEST(ShippedBossFloor, TheTitlesMusicCrossFadesIntoTheFloorsFightMusic) {
    BossFloorRun run;
    // The title scene loads before the audio manager has started; its music still plays.
    ASSERT_TRUE(run.BootToTitle());
    qs::AudioManager* audio = qs::AudioManager::Instance();
    ASSERT_NE(audio, nullptr);
    run.sim().step();
    eng::Object* panel = audio->panel.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->tag(), "AudioPanel");
    auto* music = panel->get<qs::MusicPanel>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(BossFloorClipOn(music->CurrentSource()), "music/Title");
    EXPECT_TRUE(music->CurrentSource()->is_playing());
    EXPECT_FLOAT_EQ(music->CurrentSource()->volume, 1);

    ASSERT_TRUE(run.LoadBossFloor());
    eng::AudioSource* fight = music->CurrentSource();
    eng::AudioSource* title = music->OtherSource();
    // The campaign's fights walk their three clips, the first request landing on the second.
    EXPECT_EQ(BossFloorClipOn(fight), "music/GamePlayNormal2");
    EXPECT_EQ(BossFloorClipOn(title), "music/Title");
    EXPECT_TRUE(fight->is_playing());
    run.sim().steps(48);  // 0.75 s: the title fading out, the fight music fading in since 0.5 s
    EXPECT_GT(title->volume, 0.05f);
    EXPECT_LT(title->volume, 0.95f);
    EXPECT_GT(fight->volume, 0.0f);
    EXPECT_LT(fight->volume, title->volume);
    ASSERT_TRUE(run.sim().step_until([&] { return !music->swapSources; }, 64 * 3));
    EXPECT_FLOAT_EQ(fight->volume, 1);
    EXPECT_FALSE(title->is_playing());
    EXPECT_EQ(BossFloorClipOn(title), "") << "the faded clip is taken off its source";
}

TEST(ShippedBossFloor, TheFloorPlaysFromItsIntroThroughTheSectionChangeToTheOutroThatCompletesIt) {
    BossFloorRun run;
    eng::Sim& sim = run.sim();
    ASSERT_TRUE(run.BootToTitle());
    ASSERT_TRUE(run.LoadBossFloor());
    eng::World& world = sim.world();

    // The intro: three seconds with input off and the mode held, then everything back.
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-DIAG-CIN] PlayCinematicShot.Start on Cinematic_Intro"); }));
    // Both cinematics carry the intro tag; the intro step plays the one named so.
    EXPECT_TRUE(sim.logged("[QS-DIAG-FIND] tag=IntroCinematic tagged=2 picked=Cinematic_Intro"));
    EXPECT_FALSE(sim.logged("[QS-DIAG-CIN] PlayCinematicShot.Start on Cinematic_Outro"));
    ASSERT_NE(world.find("Cinematic_Intro"), nullptr);
    const double introStart = run.Now();
    bool inputStayedOff = true;
    ASSERT_TRUE(sim.step_until(
        [&] {
            if (!world.find("Cinematic_Intro")) return true;
            inputStayedOff = inputStayedOff && BossFloorInputOff() && BossFloorModeOn();
            return false;
        },
        64 * 5));
    EXPECT_TRUE(inputStayedOff);
    EXPECT_NEAR(run.Now() - introStart, 3.0, 2.0 / 64);
    // Its end fires the intro star panel, which holds the fight until it is dismissed.
    ASSERT_TRUE(level_test::ContinuePastIntroPanel(sim));
    EXPECT_FALSE(BossFloorInputOff());
    EXPECT_FALSE(BossFloorModeOn());

    // The first fight: three thugs, then the pause of a second and a half before the taunt.
    ASSERT_TRUE(run.FightUntil([&] { return world.find("Taunt(Clone)") != nullptr; }, 60));
    EXPECT_EQ(run.Kills(), 3);
    EXPECT_GE(run.Now() - run.LastKillTime(), 1.5) << "the pause after the wave";
    EXPECT_LT(run.Now() - run.LastKillTime(), 4.0);
    eng::Object* taunt = world.find("Taunt(Clone)");
    sim.step();
    auto* machine = taunt->get<eng::fsm::Fsm>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->current_state(), "Taunt");
    bool startedFromFlow = false;
    for (const std::string& line : machine->history())
        startedFromFlow |= line.find("event:StartFromFlow") != std::string::npos;
    EXPECT_TRUE(startedFromFlow);
    EXPECT_TRUE(BossFloorModeOn()) << "the sequence holds the mode";
    const double tauntStart = run.Now();

    // The button shows once the taunt is over.
    const auto* hud = world.find_first<qs::HUDUpdates>();
    ASSERT_NE(hud, nullptr);
    eng::Object* button = hud->NextSectionButton.get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->active_in_hierarchy());
    ASSERT_TRUE(run.FightUntil([&] { return button->active_in_hierarchy(); }, 10));
    EXPECT_NEAR(run.Now() - tauntStart, 1.5, 3.0 / 64);
    EXPECT_EQ(world.find("Taunt(Clone)"), nullptr);
    EXPECT_FALSE(BossFloorModeOn());
    EXPECT_EQ(hud->ResultsNodeUpdates(), 1);

    // The click: the outro facing on along the floor, the next section, the boss's arrival
    // at its middle, then the boss.
    qs::LevelManager* level = qs::LevelManager::Instance();
    ASSERT_NE(level, nullptr);
    const eng::Vec3 firstMiddle = level->GetSectionMiddle();
    ASSERT_TRUE(run.ClickNextSection());
    sim.step();
    EXPECT_FALSE(button->active_in_hierarchy());
    ASSERT_NE(world.find("SectionOutroForward(Clone)"), nullptr);
    ASSERT_TRUE(run.FightUntil([&] { return world.find("BossIntro(Clone)") != nullptr; }, 5));
    EXPECT_EQ(world.find("SectionOutroForward(Clone)"), nullptr);
    const eng::Vec3 secondMiddle = level->GetSectionMiddle();
    EXPECT_GT(secondMiddle.x, firstMiddle.x + 1);
    ASSERT_NE(qs::PlayerController::LocalPlayer(), nullptr);
    sim.step();
    EXPECT_NEAR(qs::PlayerController::LocalPlayer()->object().position().x, secondMiddle.x, 0.5f);
    EXPECT_EQ(run.Kills(), 3) << "no enemy during the section change";

    ASSERT_TRUE(run.FightUntil([&] { return world.find("Brute(Clone)") != nullptr; }, 10));
    EXPECT_EQ(world.find("BossIntro(Clone)"), nullptr);

    // The boss's defeat: the outro plays and completes the floor two seconds in.
    ASSERT_TRUE(
        run.FightUntil([&] { return sim.logged("[QS-DIAG-CIN] PlayCinematicShot.Start on Cinematic_Outro"); }, 30));
    EXPECT_TRUE(sim.logged("[QS-DIAG-FIND] tag=OutroCinematic tagged=0 picked=Cinematic_Outro"));
    EXPECT_EQ(run.Kills(), 4);
    EXPECT_FALSE(sim.logged("[QS-DIAG] LevelComplete called from:"));
    const double outroStart = run.Now();
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-DIAG] LevelComplete called from:"); }, 64 * 5));
    EXPECT_NEAR(run.Now() - outroStart, 2.0, 2.0 / 64);
}

}  // namespace

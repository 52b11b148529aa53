// The character screen's stamina parts: the probe that lets a floor start, the bar that follows
// one mode's stamina, and the pips it spends when the player commits to a fight.
#include "frontend/frontend_stamina.hpp"

#include <gtest/gtest.h>

#include "combat/singleton_lookup.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "profile/stamina_bridge.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

// Drives the stamina parts of the character screen against a live stamina service inside a
// simulated world. Tests write a mode's saved count through this helper; the bar hears of it by
// the service's StaminaChanged event, keeps it in moddedCurrentNumber and draws it as a share of
// the maximum. A commit then works on that shown number and on the pips, and leaves the saved
// count out of the checks. Game mode, last visited level and the opening flag are shared state
// which decides the cost, so each row builds a fresh simulation.
void SetStaminaOf(qs::StaminaBridge& stamina, qs::Mode mode, int value) {
    stamina.GetStaminaContainerByMode(mode).staminaSaveData->SetCurrentStaminaLeft(value);
}

// Story asks for 1 and is waived during the opening; arcade asks for 2, with no waiver: the row
// with 5 story and 1 arcade stamina is in the opening and still fails. Each mode is compared with
// its own count, so the 5 in the other column never helps.
TEST(FrontendStaminaChecker, ComparesTheCostOfTheCurrentModeUnlessNoneIsNeeded) {
    const struct {
        const char* name;
        bool service;
        qs::Mode mode;
        bool pastOpening;
        int story;
        int arcade;
        bool enough;
    } rows[] = {
        {"no stamina service", false, qs::Mode::Story, true, 0, 0, true},
        {"story, campaign cost met", true, qs::Mode::Story, true, 1, 0, true},
        {"story, short", true, qs::Mode::Story, true, 0, 5, false},
        {"story, in the opening", true, qs::Mode::Story, false, 0, 0, true},
        {"arcade, below the endless cost", true, qs::Mode::Arcade, false, 5, 1, false},
        {"arcade, endless cost met", true, qs::Mode::Arcade, true, 0, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        profile_test::ProfileSim ps;
        eng::Sim& sim = ps.sim();
        qs::StaminaBridge* stamina = qs::StaminaBridge::Instance();
        ASSERT_NE(stamina, nullptr);
        qs::LevelManager::Instance()->SetCurrentGameMode(row.mode);
        sim.step();
        // Written after the step and read without another one, so the checker sees exactly the
        // row's values.
        SetStaminaOf(*stamina, qs::Mode::Story, row.story);
        SetStaminaOf(*stamina, qs::Mode::Arcade, row.arcade);
        ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        auto* checker = sim.world().create_object("Checker")->add<qs::FrontendStaminaChecker>();
        if (!row.service) {
            // Destroyed last, because the two counts above are written through it. With no service
            // the check must answer yes, even at 0 stamina past the opening.
            sim.world().destroy_now(stamina);
            ASSERT_EQ(qs::ExistingInstance<qs::StaminaBridge>(), nullptr);
        }
        EXPECT_EQ(checker->HasEnoughStamina(), row.enough);
    }
}

// A story bar with a filled sprite and five pips, already stepped once, so that it shows the given
// stamina when the constructor returns.
struct StaminaBarScene {
    profile_test::ProfileSim ps;
    qs::StaminaBridge* stamina = nullptr;
    qs::FrontendStaminaLoss* bar = nullptr;
    eng::ui::Sprite* sprite = nullptr;
    std::vector<eng::ParticleSystem*> pips;

    explicit StaminaBarScene(int storyStamina) {
        eng::Sim& sim = ps.sim();
        stamina = qs::StaminaBridge::Instance();
        sim.step();
        SetStaminaOf(*stamina, qs::Mode::Story, storyStamina);
        eng::Object* o = sim.world().create_object("StaminaBar");
        sprite = o->add<eng::ui::Sprite>();
        // Starts full so that a later reading proves the bar wrote it: 3 of 5 must turn this 1
        // into 0.6.
        sprite->set_fill_amount(1);
        bar = o->add<qs::FrontendStaminaLoss>();
        for (int i = 0; i < 5; ++i) {
            eng::Object* pip = sim.world().create_object("Pip");
            // The pip stays inactive until play_on_awake is off; otherwise activation could start
            // it and Playing() would report a pip that no commit had spent.
            pip->set_active(false);
            auto* particles = pip->add<eng::ParticleSystem>();
            particles->play_on_awake = false;
            pip->set_active(true);
            pips.push_back(particles);
            bar->staminaLossParticles.emplace_back(particles);
        }
        sim.step();
    }
    // Indexes come out in ascending order, so a row can compare them with a plain list such as {3,
    // 4}.
    std::vector<int> Playing() const {
        std::vector<int> out;
        for (size_t i = 0; i < pips.size(); ++i)
            if (pips[i]->is_playing()) out.push_back(int(i));
        return out;
    }
};

TEST(FrontendStaminaLoss, FollowsItsOwnModeAndFillsByTheMaximum) {
    StaminaBarScene s(3);
    eng::Sim& sim = s.ps.sim();
    EXPECT_FLOAT_EQ(s.bar->moddedCurrentNumber, 3);
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.6f);

    SetStaminaOf(*s.stamina, qs::Mode::Arcade, 1);
    sim.step();
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.6f) << "an arcade change reaches a story bar";
    SetStaminaOf(*s.stamina, qs::Mode::Story, 4);
    sim.step();
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.8f);

    // The count is still 4 here, so a plain division by the maximum would not give 0. The bar has
    // to treat a maximum of 0 as empty.
    s.stamina->GetStaminaContainerByMode(qs::Mode::Story).staminaSaveData->MaxStamina = 0;
    sim.step();
    EXPECT_EQ(s.sprite->fill_amount(), 0.0f) << "a maximum of 0";

    // Makes the shown number differ from the saved 4, so the scene load alone can bring it back;
    // no step runs in between.
    s.bar->moddedCurrentNumber = 1;  // as a commit leaves it
    ASSERT_TRUE(sim.engine().load_scene_now("Other", eng::LoadMode::Additive));
    EXPECT_FLOAT_EQ(s.bar->moddedCurrentNumber, 4) << "re-read after a scene load";

    using Handler = eng::Event<int, qs::Mode>::Handler;
    // An equal handler is bound only to ask the event whether the bar is subscribed. The same
    // question after the destruction must be answered no, and the stamina change and scene load
    // that follow must run without the bar.
    eng::Ref<qs::FrontendStaminaLoss> ref(s.bar);
    ASSERT_TRUE(s.stamina->StaminaChanged.contains(Handler::bind(ref, &qs::FrontendStaminaLoss::SetModdedNumber)));
    sim.world().destroy_now(s.bar);
    EXPECT_FALSE(s.stamina->StaminaChanged.contains(Handler::bind(ref, &qs::FrontendStaminaLoss::SetModdedNumber)));
    SetStaminaOf(*s.stamina, qs::Mode::Story, 2);
    sim.engine().load_scene_now("Other", eng::LoadMode::Additive);
    sim.step();
}

// The fill of 0.5 and the number 2 are arbitrary marks that must survive two steps and a commit.
// The commit must not bring a service into being either.
TEST(FrontendStaminaLoss, WithoutAServiceTheBarStandsStill) {
    profile_test::ProfileSim ps;
    eng::Sim& sim = ps.sim();
    if (qs::StaminaBridge* stamina = qs::ExistingInstance<qs::StaminaBridge>()) sim.world().destroy_now(stamina);
    eng::Object* o = sim.world().create_object("StaminaBar");
    auto* sprite = o->add<eng::ui::Sprite>();
    sprite->set_fill_amount(0.5f);
    auto* bar = o->add<qs::FrontendStaminaLoss>();
    bar->moddedCurrentNumber = 2;
    sim.steps(2);
    bar->OnCommitToFight();
    EXPECT_EQ(qs::ExistingInstance<qs::StaminaBridge>(), nullptr);
    EXPECT_FLOAT_EQ(bar->moddedCurrentNumber, 2);
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 0.5f);
}

// The cost is taken off the right-hand end of the shown pips: 5 shown at cost 2 plays indexes 3
// and 4 and leaves 3. If 1 is shown at cost 2, or 6 with five pips at cost 1 (index 5 does not
// exist), nothing plays and the number stays.
TEST(FrontendCommitToLevelButton, SpendsThePipsOfTheComingFloor) {
    const struct {
        const char* name;
        bool pastOpening;
        bool lastVisitedEndless;
        int shown;
        std::vector<int> played;
        float shownAfter;
    } rows[] = {
        {"no stamina taken in the opening", false, false, 5, {}, 5},
        {"campaign cost 1", true, false, 5, {4}, 4},
        {"endless cost 2", true, true, 5, {3, 4}, 3},
        {"one short of the cost", true, true, 1, {}, 1},
        {"nothing shown", true, true, 0, {}, -2},
        {"more shown than pips", true, false, 6, {}, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StaminaBarScene s(row.shown);
        eng::Sim& sim = s.ps.sim();
        s.ps.profile().hasCompletedFirstTwentyMinutes = row.pastOpening;
        // The row leaves the game mode alone, so it is the last visited level that raises the cost
        // from 1 to 2.
        if (row.lastVisitedEndless) qs::LevelManager::Instance()->SetLastVisitedLevelData("", 0, true);
        // Set on the bar directly, so that the commit starts from the row's number whatever was
        // read from the service.
        s.bar->moddedCurrentNumber = float(row.shown);

        auto* button = sim.world().create_object("Go_Continue")->add<qs::FrontendCommitToLevelButton>();
        button->SetStaminaEffects(s.bar->object().ref());
        button->SetStaminaEffects(sim.world().create_object("NoBar")->ref());  // keeps the bar
        EXPECT_EQ(button->StaminaEffects().get(), &s.bar->object());
        // No step follows before the checks: the pips must start and the number must drop within
        // the message itself.
        sim.world().send_message(&button->object(), "OnClick");
        EXPECT_EQ(s.Playing(), row.played);
        EXPECT_FLOAT_EQ(s.bar->moddedCurrentNumber, row.shownAfter);
    }
}

}  // namespace

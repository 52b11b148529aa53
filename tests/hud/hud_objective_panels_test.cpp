// The objective panels as the objective manager drives them: firing shows the panel object and
// keeps what it was fired with, closing hides it and tells the listeners; the score screen
// without a panel object ignores a firing. Then what authored content may get wrong: a tween
// chain authored into a loop, fewer stars than the floor earned, rows past the end of an
// authored array, and cut-offs or fill times of 0.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/challenge.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_intro_objective_display.hpp"
#include "hud/hud_objective_display.hpp"
#include "hud/hud_objective_score_bar.hpp"
#include "hud/hud_trigger_tween.hpp"

namespace {

// Builds panels, tween links, stars and labels by hand from bare objects and wires their
// references in code, so each test controls exactly what is authored and what is left out. The
// helper here wraps a component pointer as the reference type those fields take. Fields are set
// before the firing or the first step, then the panel is fired or the chain walked, and the result
// is read from the component itself or, where a frame's work is needed, after stepping the
// simulation.
template <class T>
eng::Ref<T> PanelsRefTo(T* component) {
    return eng::Ref<T>(component);
}

struct ObjectivePanelsWorld : ::testing::Test {
    void SetUp() override { register_game_types(); }
    // The object starts hidden, so finding it active later can be put down to the firing.
    eng::Object* Panel() {
        eng::Object* o = sim.world().create_object("Panel");
        o->set_active(false);
        return o;
    }
    eng::Sim sim;
};

TEST_F(ObjectivePanelsWorld, FiringShowsThePanelAndKeepsItsArgumentsClosingHidesItAndTells) {
    const std::vector<std::shared_ptr<qs::Challenge>> list{std::make_shared<qs::Challenge>()};
    // A null list is a valid firing: the panel shows all the same, and the kept list is an empty
    // optional, not an empty vector.
    for (bool withList : {false, true}) {
        SCOPED_TRACE(withList ? "with a list" : "without a list");
        auto* intro = sim.world().create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
        auto* outro = sim.world().create_object("Outro")->add<qs::HUDObjectiveDisplay>();
        eng::Object* introPanel = Panel();
        eng::Object* outroPanel = Panel();
        intro->objectiveDisplayPanel = introPanel->ref();
        outro->objectiveDisplayPanel = outroPanel->ref();
        int introClosed = 0, outroClosed = 0;
        intro->OnPanelDeactivate.add([&] { ++introClosed; });
        outro->OnPanelDeactivate.add([&] { ++outroClosed; });
        EXPECT_FALSE(intro->IsPanelActive());
        EXPECT_FALSE(outro->IsPanelActive());

        qs::FrontendReportCard card;
        card.starCount = 2;
        // Each call passes the numbers 0, 1 and 2 in different places, so district, tower and
        // floor cannot be mixed up unnoticed: the intro must keep tower 1 and floor 2, the score
        // screen district 1.
        intro->FirePanel(withList ? &list : nullptr, 0, 1, 2);
        outro->FirePanel(withList ? &list : nullptr, 1, 0, 2, card);
        EXPECT_TRUE(intro->IsPanelActive());
        EXPECT_TRUE(outro->IsPanelActive());
        EXPECT_EQ(intro->mySubObjectives.has_value(), withList);
        EXPECT_EQ(outro->mySubobjectives.has_value(), withList);
        if (withList) {
            EXPECT_EQ(*intro->mySubObjectives, list);
            EXPECT_EQ(*outro->mySubobjectives, list);
        }
        EXPECT_EQ(intro->firedTower, 1);
        EXPECT_EQ(intro->firedFloor, 2);
        EXPECT_EQ(outro->firedDistrict, 1);
        EXPECT_EQ(outro->eolData.starCount, 2);

        intro->DeactivatePanel();
        outro->DeactivatePanel();
        EXPECT_FALSE(introPanel->active_self());
        EXPECT_FALSE(outroPanel->active_self());
        EXPECT_EQ(introClosed, 1);
        EXPECT_EQ(outroClosed, 1);
    }
}

TEST_F(ObjectivePanelsWorld, WithoutAPanelObjectNeitherShowsAndTheScoreScreenKeepsNothing) {
    auto* intro = sim.world().create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
    auto* outro = sim.world().create_object("Outro")->add<qs::HUDObjectiveDisplay>();
    qs::FrontendReportCard card;
    card.score = 77;
    intro->FirePanel(nullptr, 0, 0, 1);
    outro->FirePanel(nullptr, 0, 0, 1, card);
    EXPECT_FALSE(intro->IsPanelActive());
    EXPECT_FALSE(outro->IsPanelActive());
    // The two displays differ here. The intro records its arguments even with nothing to show,
    // while the score screen returns with firedFloor still at -1 and the card not taken over.
    EXPECT_EQ(intro->firedFloor, 1);
    EXPECT_EQ(outro->firedFloor, -1);
    EXPECT_NE(outro->eolData.score, 77);
}

TEST_F(ObjectivePanelsWorld, AChainAuthoredIntoALoopEndsItsWalkAtTheFirstLinkMetTwice) {
    eng::World& w = sim.world();
    auto* a = w.create_object("A")->add<qs::HUDTriggerTween>();
    auto* b = w.create_object("B")->add<qs::HUDTriggerTween>();
    auto* c = w.create_object("C")->add<qs::HUDTriggerTween>();
    a->nextTween = PanelsRefTo(b);
    b->nextTween = PanelsRefTo(c);
    EXPECT_FALSE(a->IsFinished());
    // IsFinished asks about the whole rest of the chain, not one link: with a and b done it is
    // still false from either of them, because c is not.
    a->finished = b->finished = true;
    EXPECT_FALSE(a->IsFinished()) << "the last link is still running";
    EXPECT_FALSE(b->IsFinished());

    // The links now run a, b, c, b and so on, never returning to a. A walk that watched only for
    // its starting link would go round forever, so it has to remember the links it has met.
    c->nextTween = PanelsRefTo(b);  // c -> b: a loop behind the head
    EXPECT_FALSE(a->IsFinished());
    a->finished = b->finished = false;
    // Starting from a, the skip has to mark three links and stop when it meets b again; a walk
    // without that stop would hang the test.
    a->SkipToEnd();
    EXPECT_TRUE(a->finished && b->finished && c->finished);
    EXPECT_TRUE(a->IsFinished());
    c->nextTween = PanelsRefTo(c);  // a link that is its own next
    EXPECT_TRUE(c->IsFinished());
}

TEST_F(ObjectivePanelsWorld, MoreStarsEarnedThanAuthoredFillOnlyThoseThatExist) {
    eng::World& w = sim.world();
    auto* screen = w.create_object("Screen")->add<qs::HUDObjectiveDisplay>();
    screen->objectiveDisplayPanel = Panel()->ref();
    auto* stars = w.create_object("StarsDone")->add<qs::HUDTriggerTween>();
    // The stars wait for this tween, so marking it finished lets them begin without a chain having
    // to run first.
    stars->finished = true;
    screen->starParentTween = PanelsRefTo(stars);
    std::vector<eng::ui::Sprite*> fills;
    for (float fillTime : {0.1f, 0.0f, 0.1f}) {  // the middle one has nothing to wait for
        eng::Object* o = w.create_object("Star");
        auto* star = o->add<qs::HUDObjectiveStar>();
        star->timeToFill = fillTime;
        eng::Object* sprite = w.create_object("Fill");
        sprite->set_parent(o);
        fills.push_back(sprite->add<eng::ui::Sprite>());
        fills.back()->set_fill_amount(0);
        screen->pointStars.push_back(PanelsRefTo(star));
    }
    qs::FrontendReportCard card;
    // Five stars are earned but three are authored, so the count has to be limited to the size of
    // pointStars; indexing by starCount alone would run past its end.
    card.starCount = 5;
    screen->FirePanel(nullptr, 0, 0, 0, card);
    // The 64 frames are one second, well beyond the 0.2 s the fill times add up to. The third star
    // filling shows that the zero fill time before it did not stall the sequence.
    sim.steps(64);
    for (size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i]->fill_amount(), 1) << "star " << i;
}

TEST_F(ObjectivePanelsWorld, RowsPastTheEndOfAnAuthoredArrayLeaveThatPartOut) {
    eng::World& w = sim.world();
    // Labels start on inactive objects, so the active flag checked at the end shows that filling a
    // row also reveals its label.
    auto label = [&](const char* name) {
        eng::Object* o = w.create_object(name);
        o->set_active(false);
        return o->add<eng::ui::Label>();
    };
    std::vector<std::shared_ptr<qs::Challenge>> list;
    for (int i = 0; i < 3; ++i) {
        list.push_back(std::make_shared<qs::Challenge>());
        // The key is plain text that the labels later show in capitals: "row 1" appears as "ROW
        // 1".
        list.back()->DescriptionLocalisationKey = "row " + std::to_string(i + 1);
        list.back()->Completed = true;
        list.back()->reward.rewardValue = 10 * (i + 1);
    }
    auto* intro = w.create_object("Intro")->add<qs::HUDIntroObjectiveDisplay>();
    auto* outro = w.create_object("Outro")->add<qs::HUDObjectiveDisplay>();
    // Only the score screen gets a panel object, because it drops a firing without one; the intro
    // fills its rows regardless.
    outro->objectiveDisplayPanel = Panel()->ref();
    // Three rows asked for; two names and one reward authored on each, no boxes, guides or ticks.
    std::vector<eng::ui::Label*> names, rewards;
    // Each round adds two names and one reward, so display p owns names[2 * p], names[2 * p + 1]
    // and rewards[p]: the score screen, p = 1, has names 2 and 3 and reward 1.
    for (int p = 0; p < 2; ++p) {
        names.push_back(label("Name1"));
        names.push_back(label("Name2"));
        rewards.push_back(label("Reward1"));
    }
    intro->SubObjectiveNameLabel = {PanelsRefTo(names[0]), PanelsRefTo(names[1])};
    intro->SubObjectiveRewardLabel = {PanelsRefTo(rewards[0])};
    outro->SubObjectiveNameLabel = {PanelsRefTo(names[2]), PanelsRefTo(names[3])};
    outro->SubObjectiveCompletedLabel = {PanelsRefTo(rewards[1])};
    // The list's third objective has no label at all and the second has no reward label, so each
    // array has to be checked against its own length, not against that of the names.
    intro->FirePanel(&list, 0, 0, 0);
    outro->FirePanel(&list, 0, 0, 0, {});
    sim.steps(2);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p == 0 ? "intro" : "score screen");
        EXPECT_EQ(names[2 * p]->text(), "ROW 1");
        EXPECT_EQ(names[2 * p + 1]->text(), "ROW 2");
        EXPECT_TRUE(names[2 * p + 1]->object().active_self());
        EXPECT_EQ(rewards[p]->text(), "+ 10");
    }
}

TEST_F(ObjectivePanelsWorld, AScoreBarWithAGreatCutOffOfZeroIsFullForAnyPointsAndEmptyWithout) {
    eng::World& w = sim.world();
    auto* scores = w.create_object("Scores")->add<qs::ScoreManager>();
    auto* bar = w.create_object("Bar")->add<qs::HUDObjectiveScoreBar>();
    // No cut-offs are set on this bar, so the great one is 0 and a plain division would be 0/0,
    // which is NaN. The fill is expected to be 0 instead.
    sim.step();
    EXPECT_EQ(bar->Fill(), 0) << "a score of 0";
    scores->AddScore(1);
    // Here the division would be 1/0; the bar counts as full. No step lies between the gain and
    // this call, so Fill works from the current score when it is called.
    EXPECT_EQ(bar->Fill(), 1) << "a score above 0";
}

}  // namespace

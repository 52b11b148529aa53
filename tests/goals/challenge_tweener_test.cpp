// The challenge banner: sliding in and out on its tween, its title, and forgetting its challenge
// once it has slid out.
#include "goals/challenge_tweener.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_progress_bar.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

class ChallengeTweenerTest : public goal_test::GoalTest {};

TEST_F(ChallengeTweenerTest, SlidesInOnceShowsTheTitleAndForgetsTheChallengeWhenOut) {
    eng::Object* banner = sim->world().create_object("Banner");
    auto* tween = banner->add<eng::ui::PositionTween>();
    auto* title = sim->world().create_object("Title")->add<eng::ui::Label>();
    auto* bar = sim->world().create_object("Bar")->add<qs::HUDProgressBar>();
    // The banner starts inactive so that its activation by TryToggleIn can be seen.
    banner->set_active(false);
    qs::ChallengeTweener t;
    t.tweener = eng::Ref<eng::ui::Tween>(tween);
    t.titleLabel = eng::Ref<eng::ui::Label>(title);
    t.progressBar = eng::Ref<qs::HUDProgressBar>(bar);

    const std::shared_ptr<qs::Challenge> c = build({.acceptTypes = "Kill", .successesRequired = 4, .timeLimit = 9});
    t.SetChallenge(c);
    EXPECT_EQ(bar->myChallenge, c);
    // The title is the filled-in description, "Kill 4 in 9 s", put in capitals.
    EXPECT_EQ(title->text(), "KILL 4 IN 9 S");

    sim->steps(3);
    // The direction at rest is noted instead of a fixed value: sliding in must differ from it and
    // sliding out must return to it.
    const eng::ui::Direction resting = tween->direction();
    t.TryToggleIn();
    EXPECT_TRUE(banner->active_self());
    EXPECT_NE(tween->direction(), resting);
    EXPECT_TRUE(t.onScreen);
    EXPECT_EQ(t.finishedTime, sim->clock().real_time_since_startup());

    // Already up: the wait starts again, the tween is left going.
    sim->steps(2);
    // A second call while the banner is up must not flip the tween back; it only moves
    // finishedTime on by the two steps.
    t.TryToggleIn();
    EXPECT_NE(tween->direction(), resting);
    EXPECT_EQ(t.finishedTime, sim->clock().real_time_since_startup());
    t.Trigger(tween);
    EXPECT_TRUE(banner->active_self()) << "the slide in ended";
    EXPECT_EQ(t.challenge, c);

    sim->steps(2);
    t.TryToggleOut();
    EXPECT_EQ(tween->direction(), resting);
    EXPECT_FALSE(t.onScreen);
    EXPECT_EQ(t.finishedTime, sim->clock().real_time_since_startup());
    sim->step();
    // The same call after the slide in changed nothing. Now that onScreen is false, it hides the
    // banner and drops the challenge.
    t.Trigger();
    EXPECT_FALSE(banner->active_self());
    EXPECT_EQ(t.challenge, nullptr);
    EXPECT_EQ(t.finishedTime, sim->clock().real_time_since_startup());
}

}  // namespace

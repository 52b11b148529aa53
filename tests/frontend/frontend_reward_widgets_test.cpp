// The reward screen's widgets and the star displays: the result stars' fill, the score
// thresholds panel, the total-stars label and the remembered star total.
#include "frontend/frontend_reward_widgets.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/register_types.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "tests/levels/progress_fixture.hpp"

namespace {

using qs::FrontendRewardStar;
using qs::FrontendScoreRewardPanel;
using qs::FrontendStarRewardMediator;

// Registers the game's types before the sim is made and loads no campaign, which is enough for
// widgets that read no level data.
std::unique_ptr<eng::Sim> RewardWidgetSim() {
    register_game_types();
    return std::make_unique<eng::Sim>();
}

// A star of half a second with a start effect and a 0.25 s completion tween.
struct StarSim {
    // The child sprite, the tween and the effect are all in place before the star is added and the
    // sim steps, because the star looks for its sprite among its children. A sprite created later
    // could be missed.
    StarSim() {
        eng::World& w = sim->world();
        eng::Object* o = w.create_object("Star");
        tween = o->add<eng::ui::AlphaTween>();
        tween->set_enabled(false);
        tween->duration = 0.25f;
        fill = w.create_object("Fill", o)->add<eng::ui::Sprite>();
        fill->set_fill_amount(0);
        effect = w.create_object("Sparkle", o)->add<eng::ParticleSystem>();
        effect->play_on_awake = false;
        // The effect starts stopped and on an inactive object, so finding it active and playing
        // later shows that the star started it.
        effect->stop();
        effect->object().set_active(false);
        star = o->add<FrontendRewardStar>();
        // Half a second is 32 polled frames at 1/64 s each.
        star->timeToFill = 0.5f;
        star->effectsOnStart.push_back(eng::Ref<eng::ParticleSystem>(effect));
        sim->step();
    }
    // Polls once a frame until the star reports done; the frames polled, or -1.
    int PollUntilDone(bool skipping, int maxFrames = 200) {
        // Each turn steps once and polls once, in that order. The fill advances by the frame's
        // time per poll, so polling twice in a frame would spoil the count returned.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            sim->step();
            if (star->IsStarWorkDone(skipping)) return frame;
        }
        // A star that never finishes gives -1, which fails the caller's lower bound on the frames.
        return -1;
    }

    std::unique_ptr<eng::Sim> sim = RewardWidgetSim();
    eng::ui::AlphaTween* tween;
    eng::ui::Sprite* fill;
    eng::ParticleSystem* effect;
    FrontendRewardStar* star;
};

// The first poll must return false, leave the fill at 0 and not start the effect, even when
// skipping. The second poll with skipping on then finishes everything within the same frame, as no
// step runs between the two.
TEST(FrontendRewardStar, TheFirstPollOnlyPreparesAndASkippedStarCompletesOnTheNext) {
    for (bool skipping : {false, true}) {
        SCOPED_TRACE(skipping ? "skipping" : "not skipping");
        StarSim s;
        EXPECT_EQ(s.star->filledSprite.get(), s.fill) << "the first sprite among its children";
        EXPECT_FALSE(s.star->IsStarWorkDone(skipping));
        EXPECT_FLOAT_EQ(s.fill->fill_amount(), 0.0f);
        EXPECT_FALSE(s.effect->object().active_self());
        // The case without skipping ends here, because its fill takes many frames and is followed
        // in the next test.
        if (!skipping) continue;
        EXPECT_TRUE(s.star->IsStarWorkDone(true));
        EXPECT_FLOAT_EQ(s.fill->fill_amount(), 1.0f);
        EXPECT_FLOAT_EQ(s.tween->factor(), 1.0f) << "the completion tween jumps to its end";
        // A finished star keeps answering done, so a caller may go on polling it.
        EXPECT_TRUE(s.star->IsStarWorkDone(true));
    }
}

TEST(FrontendRewardStar, FillsOverItsTimeWhilePolledThenWaitsForItsCompletionTween) {
    StarSim s;
    // This poll only prepares the star and adds nothing to the fill.
    s.star->IsStarWorkDone(false);
    s.sim->steps(10);  // the fill counts only the frames it is polled in
    for (int i = 0; i < 16; ++i) {
        s.sim->step();
        EXPECT_FALSE(s.star->IsStarWorkDone(false));
    }
    // Sixteen polls of 1/64 s make 0.25 s, half of the 0.5 s fill time. Had the ten frames without
    // a poll counted too, the fill would be above 0.8.
    EXPECT_FLOAT_EQ(s.fill->fill_amount(), 0.5f);
    EXPECT_TRUE(s.effect->object().active_self());
    EXPECT_TRUE(s.effect->is_playing());
    // The completion tween has to wait until the fill is full.
    EXPECT_FALSE(s.tween->enabled());

    // The other half of its fill time (16 polls), the poll past it that starts the tween, and
    // the tween's quarter second (16 frames).
    const int frames = s.PollUntilDone(false);
    EXPECT_FLOAT_EQ(s.fill->fill_amount(), 1.0f);
    // The bounds allow 33 to 35 frames: 33 is the sum of the three stages, and the two extra
    // frames leave room for the hand-over between them.
    EXPECT_GE(frames, 16 + 1 + 16);
    EXPECT_LE(frames, 16 + 1 + 16 + 2);
    EXPECT_TRUE(s.star->IsStarWorkDone(false));
}

// The panel buttons' shared press-delay-trigger pattern, counted.
class CountingRewardPanelButton : public qs::FrontendRewardPanelButton {
public:
    int triggers = 0;
    void Trigger() override { ++triggers; }
    // Passes on the shared description of the panel buttons. The counter is test state and is left
    // out of it.
    static void describe(eng::TypeBuilder<CountingRewardPanelButton>& b) { DescribePanelButton(b); }
};

// At 64 frames a second the delay of 0.25 s is 16 frames. The first press comes at frame 0 and the
// second at frame 8; there is no trigger at frame 16 and exactly one by frame 18. A restart by the
// second press would have put it off to about frame 24.
TEST(FrontendRewardPanelButton, PressesWithinTheDelayTriggerOnceAndALaterPressAgain) {
    std::unique_ptr<eng::Sim> sim = RewardWidgetSim();
    // The test's own type is not among the game's types, so it is registered here before it is
    // added to an object.
    eng::register_type<CountingRewardPanelButton>("test.CountingRewardPanelButton");
    auto* button = sim->world().create_object("Button")->add<CountingRewardPanelButton>();
    button->delay.time = 0.25f;
    sim->step();
    button->OnClick();
    sim->steps(8);
    button->OnClick();  // within the delay: no restart, no second trigger
    sim->steps(8);
    EXPECT_EQ(button->triggers, 0) << "the delay of a quarter second has not run out";
    sim->steps(2);
    EXPECT_EQ(button->triggers, 1);
    // Forty more frames outlast any delay that the second press could have started, so a late
    // second trigger would be counted.
    sim->steps(40);
    EXPECT_EQ(button->triggers, 1);
    EXPECT_FALSE(button->delay.IsSet());
    // The delay has been cleared by now, so a new press starts it afresh. This one arrives as a
    // message, the way a click reaches the object.
    sim->world().send_message(&button->object(), "OnClick");
    sim->steps(20);
    EXPECT_EQ(button->triggers, 2);
}

TEST(FrontendScoreRewardPanel, FillsFromTheValuesSetBeforeItStartedAndMarksAFloorWithoutRecord) {
    std::unique_ptr<eng::Sim> sim = progress_test::start();
    // The order matters: the great score comes first, and index 0 is the one label that the first
    // check expects to be written.
    const char* names[] = {FrontendScoreRewardPanel::greatScoreStr, FrontendScoreRewardPanel::goodScoreStr,
                           FrontendScoreRewardPanel::badScoreStr,   FrontendScoreRewardPanel::greatRewardStr,
                           FrontendScoreRewardPanel::goodRewardStr, FrontendScoreRewardPanel::badRewardStr};
    eng::Object* panelObject = sim->world().create_object("ScorePanel");
    // The object stays inactive while it is being built, so the panel can't start before SetUI has
    // been called.
    panelObject->set_active(false);
    std::vector<eng::ui::Label*> labels;
    for (const char* name : names) {
        labels.push_back(sim->world().create_object(name, panelObject)->add<eng::ui::Label>());
        labels.back()->set_text("kept");
    }
    panelObject->add<FrontendScoreRewardPanel>();

    // SetUI is static and no panel has started yet, so the values must be kept until one does.
    // Activating the object and stepping once then shows them.
    FrontendScoreRewardPanel::SetUI(1, 1, 1, false);
    panelObject->set_active(true);
    sim->step();
    EXPECT_EQ(labels[0]->text(), "1,000");
    // For this floor only the great score is written; the other five labels keep their text.
    for (size_t i = 1; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text(), "kept") << names[i];

    // Floor index 9 has no record in this tower. The panel is running now, so all six labels
    // change within the call, without a step.
    FrontendScoreRewardPanel::SetUI(1, 1, 9, false);
    for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i]->text(), "MISSING") << names[i];
}

TEST(FrontendStarCount, ShowsTheTotalStarsOnceEachTimeItIsEnabled) {
    progress_test::ProgressSetup setup;
    setup.progress = progress_test::kExampleText;
    std::unique_ptr<eng::Sim> sim = progress_test::start(setup);
    // The stars are written into the loaded record before the label exists. The other floors add
    // none, so the total is 7.
    qs::LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 7;
    eng::Object* o = sim->world().create_object("Stars");
    auto* label = o->add<eng::ui::Label>();
    o->add<qs::FrontendStarCount>();
    sim->step();
    EXPECT_EQ(label->text(), "}7");

    // The total is now 8, but the label shows it only after its object has been switched off and
    // on, because the count is read on enabling and not in each frame.
    qs::LevelProgressionData::GetFloor(0, 0, 0, 0)->FloorData.NumStars = 8;
    sim->step();
    EXPECT_EQ(label->text(), "}7");
    o->set_active(false);
    o->set_active(true);
    sim->step();
    EXPECT_EQ(label->text(), "}8");
}

// Only the row with nothing stored changes the preferences, by saving a total of 0. Malformed
// texts also read as 0 but stay as they were, including "7x", which is not cut down to 7.
TEST(FrontendStarRewardMediator, ReadsTheStoredTotalOrZeroAndSavesWhenNothingIsStored) {
    struct Case {
        const char* name;
        const char* stored;  // null: nothing stored
        int read;
        const char* after;
    };
    const Case cases[] = {
        {"a total", "StarsAnimated|7", 7, "StarsAnimated|7"},
        {"nothing", nullptr, 0, "StarsAnimated|0"},
        {"no second token", "StarsAnimated", 0, "StarsAnimated"},
        {"not a number", "StarsAnimated|x", 0, "StarsAnimated|x"},
        {"a number with trailing text", "StarsAnimated|7x", 0, "StarsAnimated|7x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<eng::Sim> sim = RewardWidgetSim();
        // The text is stored before the component is added, since the component reads it when it
        // starts.
        if (c.stored) sim->prefs().set_string(FrontendStarRewardMediator::StarsAnimatedKey, c.stored);
        auto* stars = sim->world().create_object("StarMemory")->add<FrontendStarRewardMediator>();
        sim->step();
        EXPECT_EQ(stars->LastStarTotalAnimated, c.read);
        EXPECT_EQ(sim->prefs().get_string(FrontendStarRewardMediator::StarsAnimatedKey), c.after);
    }
}

// The lookup remembers the first mediator, so the test destroys that one and expects the lookup to
// move on to the other. The second mediator then reads the total that the first one saved.
TEST(FrontendStarRewardMediator, SetsAndSavesAndIsFoundAgainOnceTheCachedOneIsGone) {
    std::unique_ptr<eng::Sim> sim = RewardWidgetSim();
    auto* first = sim->world().create_object("StarMemory")->add<FrontendStarRewardMediator>();
    sim->step();
    EXPECT_EQ(FrontendStarRewardMediator::GetFromCustomisationCentral(), first);
    // Starting with nothing stored has already written to the preferences, so the saves are
    // compared with a count taken here and not with zero.
    const int savesBefore = sim->prefs().save_count();
    first->SetLastStarTotal(12);
    EXPECT_EQ(sim->prefs().get_string(FrontendStarRewardMediator::StarsAnimatedKey), "StarsAnimated|12");
    EXPECT_EQ(sim->prefs().save_count(), savesBefore + 1) << "flushed at once";

    auto* second = sim->world().create_object("Other")->add<FrontendStarRewardMediator>();
    // The object is destroyed at once and the lookup follows without a step, so a remembered
    // pointer to it must already count as missing.
    sim->world().destroy_now(&first->object());
    EXPECT_EQ(FrontendStarRewardMediator::GetFromCustomisationCentral(), second) << "a destroyed one is missing";
    sim->step();
    // The second mediator was never given a total; the 12 comes from the preferences.
    EXPECT_EQ(second->LastStarTotalAnimated, 12);
    second->ResetLastStarTotal();
    EXPECT_EQ(sim->prefs().get_string(FrontendStarRewardMediator::StarsAnimatedKey), "StarsAnimated|0");
}

}  // namespace

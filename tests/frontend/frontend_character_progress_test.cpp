// The character level label and the XP bar that animates each change of the fraction to the
// next level, wrapping through full on a level gained.
#include "frontend/frontend_character_progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/fsm/fsm.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/progress_records.hpp"
#include "tests/profile/profile_fixture.hpp"

namespace {

using qs::FrontendCharacterProgressBar;

// Levels every 100 XP, so XP n reads as the fraction n / 100 within a level.
void UseHundredXPLevels(qs::CustomisationPlayer& profile, int xp) {
    // The thresholds are running totals: 125 XP is a quarter of the way through level 2, exactly
    // 100 is the empty start of level 2, and 210 is in level 3. The whole state is replaced, so
    // earlier XP has no effect.
    profile.playerXPState = std::make_shared<qs::profile::PlayerXPState>(
        std::make_shared<const std::vector<int>>(std::vector<int>{100, 200, 300}));
    profile.playerXPState->SetXPRaw(xp);
}

// Puts one XP bar and a listening state machine into a profile's world. The XP is set before the
// bar exists, so the bar's first frame shows the starting fraction with nothing to animate. The
// two ways of reporting are counted apart: finishes for the callback, Events for the message to
// the machine.
struct XPBarSim {
    explicit XPBarSim(int xp) {
        UseHundredXPLevels(ps.profile(), xp);
        eng::World& w = ps.sim().world();
        eng::Object* o = w.create_object("XPBar");
        sprite = o->add<eng::ui::Sprite>();
        bar = o->add<FrontendCharacterProgressBar>();
        // The callback holds this rig's address, so the rig must not be copied or moved.
        bar->OnFillFinish = [this] { ++finishes; };
        machine = w.create_object("Listener")->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Told");
        machine->add_global(FrontendCharacterProgressBar::FillFinishEvent, "Told");
        bar->fsmsToInform.push_back(eng::Ref<eng::fsm::Fsm>(machine));
        ps.sim().step();
    }
    long Events() const {
        // Counts the entries in the history instead of looking at the current state, which would
        // be Told after one event or after two.
        return std::count(machine->history().begin(), machine->history().end(), std::string("event:OnXPFillFinish"));
    }
    // Steps while recording the largest fill seen.
    float StepsRecordingPeak(int frames) {
        // Starts from the fill before the first step, so a bar that only falls still reports where
        // it began.
        float peak = sprite->fill_amount();
        for (int i = 0; i < frames; ++i) {
            ps.sim().step();
            peak = std::max(peak, sprite->fill_amount());
        }
        return peak;
    }

    profile_test::ProfileSim ps;
    eng::ui::Sprite* sprite;
    FrontendCharacterProgressBar* bar;
    eng::fsm::Fsm* machine;
    int finishes = 0;
};

TEST(FrontendCharacterProgressBar, AForwardChangeAnimatesOverItsTimeAndReportsFinishedAtItsStart) {
    XPBarSim s(30);
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.3f);
    s.ps.sim().steps(20);
    EXPECT_EQ(s.finishes, 0) << "no animation runs at first";

    s.ps.profile().playerXPState->SetXPRaw(60);
    s.ps.sim().step();
    EXPECT_EQ(s.finishes, 1);
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.3f) << "the change frame only starts the animation";
    s.ps.sim().steps(6);
    // Six frames are 0.09375 s, or 0.46875 of the 0.2 s, so the fill is about 0.3 + 0.3 * 0.469 =
    // 0.441.
    EXPECT_NEAR(s.sprite->fill_amount(), 0.3f + 0.3f * (6.0f / 64) / 0.2f, 1e-5f);
    s.ps.sim().steps(7);  // 13 frames of 1/64 s pass 0.2 s
    EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.6f);
    s.ps.sim().steps(20);
    EXPECT_EQ(s.finishes, 1);
    // A change within a level runs the callback only. The machine's event is kept for a level
    // gained.
    EXPECT_EQ(s.Events(), 0);
}

TEST(FrontendCharacterProgressBar, ALevelGainedFillsUpTellsOnceWhenFullThenEndsAtTheNewFraction) {
    struct Case {
        const char* name;
        int newXP;
        float end;
    };
    // Both cases end at a lower fraction than 0.8. The second lands exactly on the threshold, so
    // after the bar has been full it has nothing more to fill.
    for (const Case& c : {Case{"0.8 to 0.25", 125, 0.25f}, Case{"0.8 to 0", 100, 0.0f}}) {
        SCOPED_TRACE(c.name);
        XPBarSim s(80);
        s.ps.profile().playerXPState->SetXPRaw(c.newXP);
        s.ps.sim().step();
        EXPECT_EQ(s.finishes, 0) << "a wrap reports only once it is full";
        // 13 frames are 0.203 s, just past the 0.2 s of the first stretch, so the bar is full here
        // but has not yet told anyone.
        const float peak = s.StepsRecordingPeak(13);
        EXPECT_FLOAT_EQ(peak, 1.0f);
        EXPECT_EQ(s.Events(), 0);
        s.ps.sim().step();  // full: it drops to empty and tells
        EXPECT_FLOAT_EQ(s.sprite->fill_amount(), 0.0f);
        EXPECT_EQ(s.finishes, 1);
        EXPECT_EQ(s.Events(), 1);
        // The peak starts from the empty bar, so it equals the end value only if the second
        // stretch never passes it.
        EXPECT_FLOAT_EQ(s.StepsRecordingPeak(40), c.end) << "never back to full";
        EXPECT_FLOAT_EQ(s.sprite->fill_amount(), c.end);
        EXPECT_EQ(s.finishes, 1);
        EXPECT_EQ(s.Events(), 1);
    }
}

TEST(FrontendCharacterLevelValue, WritesOnItsFirstFrameAndLaterOnlyOnALevelChange) {
    profile_test::ProfileSim ps;
    UseHundredXPLevels(ps.profile(), 10);
    eng::Object* o = ps.sim().world().create_object("Level");
    auto* label = o->add<eng::ui::Label>();
    o->add<qs::FrontendCharacterLevelValue>();
    ps.sim().step();
    EXPECT_EQ(label->text(), "LvL 1");
    // A marker text: any write by the component would replace it, even one with the same level.
    label->set_text("scribbled");
    ps.profile().playerXPState->SetXPRaw(90);
    ps.sim().steps(3);
    EXPECT_EQ(label->text(), "scribbled") << "the same level is not rewritten";
    // Crosses the thresholds at 100 and 200 in one change, so the label goes from 1 straight to 3.
    ps.profile().playerXPState->SetXPRaw(210);
    ps.sim().step();
    EXPECT_EQ(label->text(), "LvL 3");
}

}  // namespace

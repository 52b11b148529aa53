// The challenge HUD over the rolling set of the goal fixture: the progress bars' fill and label,
// the pause menu's challenge and objective lists, and the pop-up banners of both.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/combo.hpp"
#include "core/locale_manager.hpp"
#include "engine/audio/audio.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_challenge_claim_button.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_mgr.hpp"
#include "goals/objective_manager.hpp"
#include "hud/hud_challenge_details_menu.hpp"
#include "hud/hud_combo_readouts.hpp"
#include "hud/hud_objectives_details_menu.hpp"
#include "hud/hud_progress_bar.hpp"
#include "hud/hud_tweener_notifier.hpp"
#include "levels/level_manager.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using qs::Challenge;
using qs::ChallengeType;
using ChallengePtr = std::shared_ptr<Challenge>;

// Builds the challenge HUD's widgets in code over a live goal set, drives them, and reads back
// label texts, bar fills and banner slots. The helpers wire labels, bars and notifiers through
// their public fields, and a step of the simulation then gives the new components their first
// frame. From there news arrives either through the managers' events, raised by hand, or through
// real kills sent to the fixture's set. Tests that read the rolling set call Boot() first, while
// those on hand-made challenges or objectives do without it. Time is counted in steps of 1/64 s.
class ChallengeHud : public goal_test::GoalSetTest {
protected:
    // The fixture's set, with the texts its lines read.
    std::map<std::string, std::string> extra_files() const override {
        // Starts from the base fixture's files, so the goal set itself stays as it is there, and
        // only the English texts are set here. A challenge needing 5 kills with no time limit
        // reads "Kill 5 in 0 s", which the menus and banners show in capitals.
        std::map<std::string, std::string> f = GoalSetTest::extra_files();
        f["resources/English.txt"] = "KILL_TIMED = Kill {0} in {1} s\nCollect = Collect!\nReward = Reward:\n";
        return f;
    }
    // Looks the world up through sim on each call, because one test replaces the simulation
    // halfway; a stored reference would dangle there.
    eng::World& world() { return sim->world(); }

    // The default text "stale" tells a label nobody wrote to from one that was deliberately
    // emptied: the first still reads "stale", the second "".
    eng::ui::Label* MakeLabel(const std::string& name, const std::string& text = "stale") {
        auto* label = world().create_object(name)->add<eng::ui::Label>();
        label->set_text(text);
        return label;
    }

    // Works for each bar type that has progressLabel and progressBar. The label and the fill
    // sprite are objects of their own, named after the bar, and both are wired before the bar's
    // first frame.
    template <class Bar>
    Bar* MakeBar(const std::string& name) {
        auto* bar = world().create_object(name)->add<Bar>();
        bar->progressLabel = eng::Ref<eng::ui::Label>(MakeLabel(name + "Label", ""));
        bar->progressBar = eng::Ref<eng::ui::Sprite>(world().create_object(name + "Fill")->add<eng::ui::Sprite>());
        return bar;
    }

    // Sets the fields directly and registers the challenge with no manager, so nothing is raised
    // and even odd states can be made, such as -2 successes left or completed with 0 required.
    static ChallengePtr Made(ChallengeType type, int required, int left, float taken = 0, float limit = 0,
                             bool completed = false) {
        auto c = std::make_shared<Challenge>();
        c->type = type;
        c->SuccessesRequired = required;
        c->SuccessesLeft = left;
        c->TimeTaken = taken;
        c->TimeLimit = limit;
        c->Completed = completed;
        return c;
    }

    // A notifier of `banners` banners, started, each banner's tween lasting 0.25 s.
    template <class Notifier>
    Notifier* MakeNotifier(int banners, float waitDelay = 2.5f) {
        // Sounding() finds this object by name and dereferences it unchecked, so a notifier must
        // be made before sounds are read.
        world().create_object("Listener")->add<eng::AudioListener>();
        auto* n = world().create_object("Notifier")->add<Notifier>();
        n->UpdateAudio = eng::AssetRef<eng::AudioClip>(Clip("Update"));
        n->CompleteAudio = eng::AssetRef<eng::AudioClip>(Clip("Complete"));
        for (int i = 0; i < banners; ++i) {
            eng::Object* banner = world().create_object("Banner" + std::to_string(i));
            auto* tween = banner->add<eng::ui::PositionTween>();
            tween->duration = 0.25f;
            // The tween is off and the banner inactive from the start, so a banner found active
            // later was brought in by the notifier. The 0.25 s slide takes 16 steps.
            tween->set_enabled(false);
            banner->set_active(false);
            qs::ChallengeTweener t;
            t.tweener = eng::Ref<eng::ui::Tween>(tween);
            t.WaitDelay = waitDelay;
            t.progressBar = eng::Ref<qs::HUDProgressBar>(MakeBar<qs::HUDProgressBar>("BannerBar" + std::to_string(i)));
            t.titleLabel = eng::Ref<eng::ui::Label>(MakeLabel("BannerTitle" + std::to_string(i), ""));
            n->tweeners.push_back(t);
        }
        // Gives the notifier its first frame with all its banners in place; callers raise their
        // events only after this.
        sim->step();
        return n;
    }

    // The clips are held by unique_ptr, so the returned pointer stays valid when the vector grows.
    // The vector must not be cleared while a notifier still refers to a clip.
    eng::AudioClip* Clip(const std::string& name) {
        clips.push_back(std::make_unique<eng::AudioClip>());
        clips.back()->name = name;
        clips.back()->length = 0.2f;
        return clips.back().get();
    }

    // A listener that has no audio source yet counts as silence and gives an empty list. The names
    // come in the order the source holds its one-shots.
    std::vector<std::string> Sounding() {
        std::vector<std::string> names;
        if (auto* source = world().find("Listener")->get<eng::AudioSource>())
            for (const eng::AudioClip* c : source->one_shot_clips()) names.push_back(c->name);
        return names;
    }

    // The challenges the banners hold, "" for a free one.
    template <class Notifier>
    static std::vector<std::string> Held(const Notifier& n) {
        std::vector<std::string> held;
        for (const qs::ChallengeTweener& t : n.tweeners) held.push_back(t.challenge ? t.challenge->Reference : "");
        return held;
    }

    std::vector<std::unique_ptr<eng::AudioClip>> clips;
};

TEST_F(ChallengeHud, ProgressBarsShowSuccessesOrSurvivedSecondsAndNeverDivideByZero) {
    struct Row {
        const char* name;
        ChallengePtr challenge;
        const char* label;
        float fill;
    };
    // The count is required minus left, capped at required: 5 - 2 = 3 shows 3/5 and fills 0.6,
    // while 5 - (-2) = 7 shows 5/5. Survive seconds are cut to whole ones in the label only: 12.7
    // of 30 reads 12/30 but fills 12.7 / 30, about 0.423. Where the divisor is 0, the fill is 1 if
    // completed and 0 if not.
    const std::vector<Row> rows{
        {"5 needed, 2 left", Made(ChallengeType::EventDriven, 5, 2), "3/5", 0.6f},
        {"5 needed, -2 left", Made(ChallengeType::EventDriven, 5, -2), "5/5", 1},
        {"Survive 12.7 s of 30", Made(ChallengeType::Survive, 0, 0, 12.7f, 30), "12/30", 12.7f / 30},
        {"Survive 12.5 s of 22.5", Made(ChallengeType::Survive, 0, 0, 12.5f, 22.5f), "12/22.5", 12.5f / 22.5f},
        {"0 needed, completed", Made(ChallengeType::EventDriven, 0, 0, 0, 0, true), "0/0", 1},
        {"0 needed, open", Made(ChallengeType::EventDriven, 0, 0), "0/0", 0},
        {"Survive without a limit, completed", Made(ChallengeType::Survive, 0, 0, 3.5f, 0, true), "3/0", 1},
        {"Survive without a limit, open", Made(ChallengeType::Survive, 0, 0, 3.5f, 0), "3/0", 0},
        {"none", nullptr, "", 0},
    };
    auto* bar = MakeBar<qs::HUDProgressBar>("Bar");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Half full is the expected fill of no row, so a bar that leaves its fill untouched fails
        // every time.
        bar->progressBar->set_fill_amount(0.5f);
        bar->SetChallenge(row.challenge);
        EXPECT_EQ(bar->myChallenge, row.challenge);
        EXPECT_EQ(bar->progressLabel->text(), row.label);
        EXPECT_NEAR(bar->progressBar->fill_amount(), row.fill, 1e-4);
    }

    auto* objective = MakeBar<qs::HUDObjectiveProgressBar>("ObjectiveBar");
    // This shares the first row's challenge rather than copying it, so the change to SuccessesLeft
    // below alters the row too. That is harmless only because the loop over the rows is done.
    const ChallengePtr kept = rows[0].challenge;
    objective->SetChallenge(kept);
    objective->SetChallenge(nullptr);
    EXPECT_EQ(objective->myChallenge, kept) << "an objective bar keeps its challenge when handed none";
    EXPECT_EQ(objective->progressLabel->text(), "3/5");
    // Writing the field raises nothing, so the label stays at 3/5 until an update names this very
    // challenge; then 5 - 1 = 4 gives 4/5.
    kept->SuccessesLeft = 1;
    objective->OnChallengeUpdate(rows[1].challenge);
    EXPECT_EQ(objective->progressLabel->text(), "3/5") << "another challenge's update";
    objective->OnChallengeUpdate(kept);
    EXPECT_EQ(objective->progressLabel->text(), "4/5");
}

TEST(ChallengeHudTexts, TitlesAreCutOnCodePointsAndRewardsFollowTheFormattingCulture) {
    struct Row {
        std::string text;
        std::string expected;
    };
    // The limit of 16 includes the three dots, so a longer text keeps 13 characters. "Nineteen
    // characters" has 19 and is cut to "Nineteen char...", while a text of exactly 16 stays whole.
    // The last two rows use a two-byte character: 17 of them are cut to 13, and 16 of them, though
    // 32 bytes long, are left alone. Counting bytes would cut the last row as well.
    const std::vector<Row> rows{
        {"Nineteen characters", "Nineteen char..."},
        {"Sixteen chars ok", "Sixteen chars ok"},
        {"", ""},
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3"
         "\x84"
         "\xC3\x84\xC3\x84\xC3\x84",
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84..."},
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3"
         "\x84"
         "\xC3\x84\xC3\x84",
         "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3"
         "\x84"
         "\xC3\x84\xC3\x84"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(qs::HUDChallengeDetailsMenu::Truncate(row.text, 16), row.expected);
    }

    for (const auto& [locale, expected] :
         std::vector<std::pair<std::string, std::string>>{{"en_GB.UTF-8", "1,500"}, {"de_DE.UTF-8", "1.500"}}) {
        SCOPED_TRACE(locale);
        // Each pass has its own simulation with its own locale, and DetermineLocale() must run
        // after it exists and before the formatting. The same 1500 is then grouped with a comma or
        // with a point.
        eng::Sim sim({.locale = locale});
        qs::LocaleManager::DetermineLocale();
        EXPECT_EQ(qs::HUDChallengeDetailsMenu::FormatMoney(1500), "[FFFFFF]{[-][D8D4D5]" + expected + "[-]");
    }
}

// Four lines over a set of three; three claim buttons.
struct ChallengeMenuParts {
    // Plain pointers into the world's components: they are valid only as long as the simulation
    // they were made in, so a test that restarts it has to build a new set.
    qs::HUDChallengeDetailsMenu* menu = nullptr;
    std::vector<eng::ui::Label*> descriptions, titles, rewards;
    std::vector<qs::HUDChallengeProgressBar*> bars;
    std::vector<eng::ui::Button*> buttons;
};

class ChallengeMenu : public ChallengeHud {
protected:
    // Titles, bars and buttons have counts of their own so that a test can make the lists
    // disagree; lines sets both descriptions and rewards. Call it after Boot(), as the step at the
    // end fills the lines from the current set.
    ChallengeMenuParts MakeMenu(int lines, int titleCount, int barCount, int buttonCount) {
        ChallengeMenuParts p;
        p.menu = world().create_object("Menu")->add<qs::HUDChallengeDetailsMenu>();
        for (int i = 0; i < lines; ++i) {
            const std::string n = std::to_string(i);
            p.descriptions.push_back(MakeLabel("Description" + n));
            p.menu->DescriptionLabels.emplace_back(p.descriptions.back());
            p.rewards.push_back(MakeLabel("Reward" + n));
            p.menu->RewardLabels.emplace_back(p.rewards.back());
        }
        for (int i = 0; i < titleCount; ++i) {
            p.titles.push_back(MakeLabel("Title" + std::to_string(i)));
            p.menu->TitleLabels.emplace_back(p.titles.back());
        }
        for (int i = 0; i < barCount; ++i) {
            p.bars.push_back(MakeBar<qs::HUDChallengeProgressBar>("Bar" + std::to_string(i)));
            p.menu->progressBars.emplace_back(p.bars.back());
        }
        for (int i = 0; i < buttonCount; ++i) {
            // The button and the claim component sit on the same object, so the button's enabled
            // state shows what the claim component decided.
            eng::Object* o = world().create_object("Claim" + std::to_string(i));
            p.buttons.push_back(o->add<eng::ui::Button>());
            auto* claim = o->add<qs::FrontendChallengeClaimButton>();
            claim->collectLabel = eng::Ref<eng::ui::Label>(MakeLabel("Collect" + std::to_string(i)));
            p.menu->claimButtons.emplace_back(claim);
        }
        sim->step();
        return p;
    }
};

TEST_F(ChallengeMenu, EachLineShowsItsChallengeOfTheSetAndLinesPastItAreEmpty) {
    Boot();
    ASSERT_EQ(slots(), (std::vector<std::string>{"A", "B", "C"}));
    // These changes come before MakeMenu(), whose step fills the lines. The two names lie on
    // either side of the 16-character limit: 19 characters are cut, 16 are not.
    listed("A")->Name = "Nineteen characters";
    listed("B")->Name = "Sixteen chars ok";
    listed("B")->SetCompleted(true);
    listed("C")->reward.rewardValue = 1500;
    const ChallengeMenuParts p = MakeMenu(4, 4, 4, 3);

    EXPECT_EQ(p.descriptions[0]->text(), "KILL 5 IN 0 S");
    EXPECT_EQ(p.titles[0]->text(), "NINETEEN CHAR...");
    EXPECT_EQ(p.titles[1]->text(), "SIXTEEN CHARS OK");
    EXPECT_EQ(p.rewards[2]->text(), "[FFFFFF]{[-][D8D4D5]1,500[-]");
    // The set has three challenges, so the fourth line has none: its labels must go from "stale"
    // to empty, not merely be left alone.
    EXPECT_EQ(p.descriptions[3]->text(), "");
    EXPECT_EQ(p.titles[3]->text(), "");
    EXPECT_EQ(p.rewards[3]->text(), "");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* claim = p.menu->claimButtons[i].get();
        EXPECT_EQ(claim->myChallenge, challenges().GetChallengeByIndex(i));
        EXPECT_EQ(p.buttons[i]->is_enabled(), i == 1) << "enabled exactly when completed";
        EXPECT_EQ(claim->collectLabel->text(), i == 1 ? "Collect!" : "Reward:");
        EXPECT_EQ(p.bars[i]->myChallenge, challenges().GetChallengeByIndex(i));
    }
    EXPECT_EQ(p.bars[0]->progressLabel->text(), "0/5");
    EXPECT_EQ(p.bars[3]->myChallenge, nullptr);

    send(kill());
    EXPECT_EQ(p.bars[0]->progressLabel->text(), "1/5") << "a bar follows its challenge's progress";
}

TEST_F(ChallengeMenu, TheMenuWorksWhenTheDescriptionsMatchTheTitlesOrTheBars) {
    struct Row {
        int titles, bars;
        bool works;
    };
    // With three descriptions, a match with either the titles or the bars is enough. Only the last
    // row, where both lists have two, leaves the menu idle.
    for (const Row& row : {Row{2, 3, true}, Row{3, 2, true}, Row{2, 2, false}}) {
        SCOPED_TRACE(std::to_string(row.titles) + " titles, " + std::to_string(row.bars) + " bars");
        // The old world goes before SetUp() builds the next one, so no menu or challenge progress
        // carries over from the previous row.
        sim.reset();
        GoalSetTest::SetUp();
        Boot();
        const ChallengeMenuParts p = MakeMenu(3, row.titles, row.bars, 0);
        EXPECT_EQ(p.descriptions[2]->text(), row.works ? "KILL 5 IN 0 S" : "stale");
        EXPECT_EQ(p.bars[0]->myChallenge != nullptr, row.works);
        if (row.works) {
            EXPECT_EQ(p.titles[1]->text(), "B");
            EXPECT_EQ(p.rewards[2]->text(), "[FFFFFF]{[-][D8D4D5]0[-]");
        }
    }
}

TEST_F(ChallengeMenu, ASwapRefreshesTheMenuAndMovesOnlyTheBarOfTheOldChallenge) {
    Boot();
    const ChallengeMenuParts p = MakeMenu(3, 3, 3, 0);
    // This bar belongs to no menu list, so whatever challenge it ends up with, it took from the
    // swap itself and not from the menu's refresh. The step gives it its first frame before the
    // swap.
    auto* spare = MakeBar<qs::HUDChallengeProgressBar>("Spare");
    sim->step();
    ASSERT_EQ(spare->myChallenge, nullptr);

    // The order matters: B is completed, then claimed, and after the refresh D stands in its slot.
    // A and C keep their places, so their bars must still hold the same challenges.
    listed("B")->SetCompleted(true);
    ASSERT_TRUE(challenges().ClaimChallenge(listed("B")));
    challenges().RefreshChallengeSet();
    ASSERT_EQ(slots(), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_EQ(p.titles[1]->text(), "D");
    EXPECT_EQ(p.bars[0]->myChallenge, listed("A"));
    EXPECT_EQ(p.bars[1]->myChallenge, listed("D"));
    EXPECT_EQ(p.bars[2]->myChallenge, listed("C"));
    EXPECT_EQ(spare->myChallenge, listed("D")) << "a bar without a challenge takes the new one";
}

TEST_F(ChallengeHud, TheChallengeBannerSlidesInForProgressAndCompletionsAndEndsTheFloorWhenForced) {
    Boot();
    struct Row {
        const char* name;
        const char* reference;
        const char* raised;  // partial, complete, fail or miss
        bool survive;
        bool forcesEnd;
        const char* sound;  // "" for no banner
    };
    const std::vector<Row> rows{
        {"a partial of an active challenge", "A", "partial", false, false, "Update"},
        {"a Survive partial", "A", "partial", true, false, ""},
        {"a partial of a challenge outside the set", "D", "partial", false, false, ""},
        {"a completion", "A", "complete", false, false, "Complete"},
        {"a fail", "A", "fail", false, false, ""},
        {"a miss", "A", "miss", false, false, ""},
        {"a forced completion", "A", "complete", false, true, "Complete"},  // last: it ends the floor
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the previous row's notifier so that it can't answer this row's event too. The
        // banners are objects of their own and are reached through its list, so they go before it
        // does. The listener goes as well, or Sounding() could find the old one with its earlier
        // sounds.
        if (auto* old = world().find_first<qs::HUDChallengeNotifier>()) {
            for (qs::ChallengeTweener& t : old->tweeners) world().destroy_now(&t.tweener->object());
            world().destroy_now(&old->object());
            world().destroy_now(world().find("Listener"));
        }
        auto* n = MakeNotifier<qs::HUDChallengeNotifier>(2);
        qs::LevelManager* level = qs::LevelManager::Instance();
        const ChallengePtr c = listed(row.reference);
        // The rows share the challenges of the set, so the type and flags written here are put
        // back at the end of the pass.
        c->type = row.survive ? ChallengeType::Survive : ChallengeType::EventDriven;
        c->Completed = std::string(row.raised) == "complete";
        c->ForcesLevelEnd = row.forcesEnd;
        qs::ChallengeMgr& m = challenges();
        // Any word other than the first three selects OnMiss. The result is a reference to the
        // manager's own event, so raising it reaches the notifier.
        auto& event = std::string(row.raised) == "partial"    ? m.OnPartialComplete
                      : std::string(row.raised) == "complete" ? m.OnComplete
                      : std::string(row.raised) == "fail"     ? m.OnFail
                                                              : m.OnMiss;
        event.raise(c);
        const bool shown = *row.sound != 0;
        // The second banner stays free in every row: one piece of news takes at most one banner.
        EXPECT_EQ(Held(*n), (std::vector<std::string>{shown ? row.reference : "", ""}));
        EXPECT_EQ(n->tweeners[0].onScreen, shown);
        EXPECT_EQ(n->tweeners[0].tweener->object().active_self(), shown);
        EXPECT_EQ(Sounding(), shown ? std::vector<std::string>{row.sound} : std::vector<std::string>{});
        EXPECT_EQ(level->LevelOutcome() == qs::LevelManager::Outcome::Complete, row.forcesEnd);
        c->type = ChallengeType::EventDriven;
        c->Completed = false;
        c->ForcesLevelEnd = false;
    }
}

TEST_F(ChallengeHud, ABannerSlidesOutItsWaitAfterItLastChangedInRealTimeAndForgetsItsChallenge) {
    Boot();
    // The wait of 1 s is 64 steps, shorter than the helper's default of 2.5 s.
    auto* n = MakeNotifier<qs::HUDChallengeNotifier>(2, 1.0f);
    sim->clock().set_time_scale(0);
    send(kill());  // delivered at time scale 0 all the same
    // The reference stays good throughout because no banner is added to the vector after
    // MakeNotifier().
    const qs::ChallengeTweener& banner = n->tweeners[0];
    ASSERT_EQ(Held(*n), (std::vector<std::string>{"A", "B"})) << "the kill counts for A, B and C: C finds no banner";
    EXPECT_EQ(banner.progressBar->progressLabel->text(), "1/5");
    EXPECT_EQ(banner.titleLabel->text(), "KILL 5 IN 0 S");
    sim->steps(32);
    send(kill());  // A's news again: its banner waits anew
    EXPECT_EQ(banner.progressBar->progressLabel->text(), "2/5");
    // By now 32 + 48 = 80 steps, or 1.25 s, have passed since the first kill, longer than the 1 s
    // wait. The banner is still there only because the second kill started the wait again.
    sim->steps(48);
    EXPECT_TRUE(banner.onScreen) << "0.75 s after the last change";
    // 48 + 24 = 72 steps make 1.125 s since the second kill, so the wait is over.
    sim->steps(24);
    EXPECT_FALSE(banner.onScreen);
    // onScreen turns false when the slide out begins, while the object stays active until the
    // slide ends. The slide needs about 16 steps, and 32 are allowed.
    ASSERT_TRUE(sim->step_until([&] { return !banner.tweener->object().active_self(); }, 32));
    EXPECT_EQ(banner.challenge, nullptr);
}

TEST_F(ChallengeHud, ObjectiveBannersReuseTheOneShowingAnObjectiveAndDropNewsWhenAllAreBusy) {
    auto* n = MakeNotifier<qs::HUDObjectiveNotifier>(2);
    qs::ObjectiveManager* objectives = qs::ObjectiveManager::Instance();
    ASSERT_NE(objectives, nullptr);
    // Each objective needs 3 successes with 2 left, so it has made progress without being done.
    // Only the type, the reference and the completed flag vary.
    auto named = [](const char* ref, ChallengeType type, bool completed = false) {
        ChallengePtr c = Made(type, 3, 2, 0, 10, completed);
        c->Reference = ref;
        return c;
    };
    const ChallengePtr x = named("X", ChallengeType::EventDriven), y = named("Y", ChallengeType::EventDriven),
                       z = named("Z", ChallengeType::EventDriven);
    objectives->OnObjectiveProgress.raise(named("S", ChallengeType::Survive));
    EXPECT_EQ(Held(*n), (std::vector<std::string>{"", ""})) << "a Survive objective's progress";
    objectives->OnObjectiveProgress.raise(x);
    // The same objective raised twice must not take the second banner.
    objectives->OnObjectiveProgress.raise(x);
    EXPECT_EQ(Held(*n), (std::vector<std::string>{"X", ""}));
    objectives->OnObjectiveProgress.raise(y);
    objectives->OnObjectiveProgress.raise(z);
    EXPECT_EQ(Held(*n), (std::vector<std::string>{"X", "Y"})) << "Z finds no banner";
    EXPECT_FALSE(n->IsChallengeOnScreen(z.get()));
    objectives->OnObjectiveProgress.raise(x);
    EXPECT_EQ(Held(*n), (std::vector<std::string>{"X", "Y"}));
    const ChallengePtr done = named("T", ChallengeType::Survive, true);
    // Frees the second banner by hand, without stepping through its wait and slide.
    n->tweeners[1].challenge = nullptr;
    n->tweeners[1].onScreen = false;
    objectives->OnObjectiveProgress.raise(done);
    EXPECT_EQ(Held(*n), (std::vector<std::string>{"X", "T"})) << "a completed Survive objective shows";
}

// Three lines, two of them with a combo guide, over the objectives handed in.
struct ObjectiveMenuParts {
    // Parallel lists, where an index is a line of the menu. The guides are the shortest, so the
    // third line has no entry there.
    qs::HUDObjectivesDetailsMenu* menu = nullptr;
    std::vector<eng::ui::Label*> labels;
    std::vector<qs::HUDObjectiveProgressBar*> bars;
    std::vector<eng::ui::Sprite*> ticks, borders;
    std::vector<qs::HUDComboGuide*> guides;
};

TEST_F(ChallengeHud, ThePauseListShowsBarsTicksAndGuidesAndRefreshesWhileTheTimerIsPaused) {
    ObjectiveMenuParts p;
    p.menu = world().create_object("Objectives")->add<qs::HUDObjectivesDetailsMenu>();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        p.labels.push_back(MakeLabel("Objective" + n));
        p.menu->DescriptionLabels.emplace_back(p.labels.back());
        p.bars.push_back(MakeBar<qs::HUDObjectiveProgressBar>("ObjectiveBar" + n));
        p.menu->progressBars.emplace_back(p.bars.back());
        p.ticks.push_back(world().create_object("Tick" + n)->add<eng::ui::Sprite>());
        p.menu->successTicks.emplace_back(p.ticks.back());
        p.borders.push_back(world().create_object("Border" + n)->add<eng::ui::Sprite>());
        p.menu->borders.emplace_back(p.borders.back());
        // Two guides for three lines: the menu has to cope with a line index past the end of this
        // list.
        if (i < 2) {
            p.guides.push_back(world().create_object("Guide" + n)->add<qs::HUDComboGuide>());
            p.menu->comboGuides.emplace_back(p.guides.back());
        }
    }
    sim->step();
    EXPECT_TRUE(p.menu->challenges.empty()) << "no floor objectives";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.labels[i]->text(), "");
        EXPECT_FALSE(p.bars[i]->object().active_self());
        EXPECT_FALSE(p.ticks[i]->object().active_self());
        EXPECT_FALSE(p.borders[i]->object().active_self());
    }

    // One required success is shown as a tick, more than one as a bar. The three challenges need
    // 1, 5 and 2, so the first takes the tick and the other two take bars.
    const ChallengePtr tick = build({.acceptTypes = "Kill", .successesRequired = 1});
    const ChallengePtr counted = build({.acceptTypes = "Kill", .successesRequired = 5});
    const ChallengePtr combo = build({.acceptTypes = "Perform combo", .successesRequired = 2});
    // An allowed combo is what the guide displays. It is put on the second challenge, so guide 1
    // must appear and guide 0 must stay hidden.
    combo->AllowedCombos = {std::make_shared<qs::Combo>(nullptr, std::vector<qs::InputAttack>{}, nullptr)};
    const std::vector<ChallengePtr> list{tick, combo};
    p.menu->SetChallenges(&list);
    sim->step();
    EXPECT_EQ(p.labels[0]->text(), "KILL 1 IN 0 S");
    EXPECT_FALSE(p.bars[0]->object().active_self()) << "one success: a tick, not a bar";
    EXPECT_FALSE(p.ticks[0]->object().active_self()) << "not yet completed";
    EXPECT_TRUE(p.bars[1]->object().active_self());
    EXPECT_EQ(p.bars[1]->progressLabel->text(), "0/2");
    EXPECT_FALSE(p.guides[0]->object().active_self());
    EXPECT_TRUE(p.guides[1]->object().active_self());
    EXPECT_EQ(p.guides[1]->combo, combo->AllowedCombos.front());
    EXPECT_FALSE(p.labels[2]->object().active_self()) << "past the list";

    // Both lines change at once, but only the tick follows while the timer runs. The bar keeps 0/2
    // until the timer is paused, and the next step then shows 2 - 1 = 1 as 1/2.
    tick->SetCompleted(true);
    combo->SuccessesLeft = 1;
    sim->step();
    EXPECT_TRUE(p.ticks[0]->object().active_self());
    EXPECT_EQ(p.bars[1]->progressLabel->text(), "0/2") << "the timer runs: no refresh";
    qs::LevelManager::Instance()->SetPauseTimeinLevel(true);
    sim->step();
    EXPECT_EQ(p.bars[1]->progressLabel->text(), "1/2");

    // Four entries over three lines: the fourth has no line to go to and is left out. The third
    // line, hidden for the shorter list before, comes back with its text and bar.
    const std::vector<ChallengePtr> longer{counted, counted, counted, counted};
    p.menu->SetChallenges(&longer);
    sim->step();
    EXPECT_EQ(p.labels[2]->text(), "KILL 5 IN 0 S") << "the third line has no guide, and goes on without";
    EXPECT_TRUE(p.bars[2]->object().active_self());
    // Handing over no list empties the menu at once; no step is needed before the checks.
    p.menu->SetChallenges(nullptr);
    EXPECT_TRUE(p.menu->challenges.empty());
    EXPECT_EQ(p.labels[0]->text(), "");
}

}  // namespace

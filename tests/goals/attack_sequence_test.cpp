// The attack-sequence prototype: a manager copying two challenge templates, steps checked in
// order or not, mistakes, repeats, the delay between attacks, and messages floated over the
// victim on the HUD.
#include <string>
#include <utility>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "engine/content/content.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/attack_sequence_challenge.hpp"
#include "tests/goals/goal_fixture.hpp"

namespace {

using namespace goal_test;

// "PunchKick": two punches, then a kick, messages offset by (0.5, 0, 0) at twice the scale;
// "TwoKicks": two kicks, mistakes allowed. The main camera looks at the fight; the UI camera
// stands elsewhere and shows less, so a point it gives is no copy of the world point.
class AttackSequence : public GoalTest {
protected:
    // The two controllers use separate step assets, so an attack offered to both never counts
    // twice on one step. Only PunchKick carries a message component, so every message on the HUD
    // comes from the first controller. Its Winner child starts inactive, so that a win can be seen
    // to activate it.
    std::map<std::string, std::string> extra_files() const override {
        return {
            {"assets/seq/Punches.json", R"({"type": "goals.ChallengeObject", "fields": {
                "m_AllowedAttackTags": [{"$asset": "tags/attack/Jab"}, {"$asset": "tags/attack/Cross"}], "m_Num": 2}})"},
            {"assets/seq/Kick.json", R"({"type": "goals.ChallengeObject", "fields": {
                "m_AllowedAttackTags": [{"$asset": "tags/attack/SpinKick"}, {"$asset": "tags/attack/BackKick"}],
                "m_Num": 1}})"},
            {"assets/seq/TwoKicks.json", R"({"type": "goals.ChallengeObject", "fields": {
                "m_AllowedAttackTags": [{"$asset": "tags/attack/SpinKick"}, {"$asset": "tags/attack/BackKick"}],
                "m_Num": 2}})"},
            {"templates/SeqMessage.json", R"({"name": "SeqMessage", "transform": {"scale": [2, 2, 2]},
                "components": [{"type": "ui.Label"}, {"type": "goals.ChallengeMessage"}]})"},
            {"templates/PunchKick.json", R"({"name": "PunchKick", "components": [
                {"type": "goals.ChallengeController", "fields": {
                    "Challenges": [{"$asset": "seq/Punches"}, {"$asset": "seq/Kick"}],
                    "ChallengeWinObject": {"$obj": "Winner"}}},
                {"type": "goals.zqMessage", "fields": {"WorldSpaceOffset": [0.5, 0, 0],
                    "HUDElementPrefab": {"$template": "SeqMessage"}}}],
                "children": [{"name": "Winner", "active": false}]})"},
            {"templates/TwoKicks.json", R"({"name": "TwoKicks", "components": [
                {"type": "goals.ChallengeController", "fields": {"Challenges": [{"$asset": "seq/TwoKicks"}],
                    "m_bMistakeAllowed": true}}]})"},
            {"scenes/Sequence.json", R"({"roots": [
                {"name": "MainCamera", "tag": "MainCamera", "transform": {"pos": [0, 1, -10]},
                 "components": [{"type": "eng.Camera", "fields": {"orthographic": true}}]},
                {"name": "UICamera", "transform": {"pos": [100, 0, -5]},
                 "components": [{"type": "eng.Camera", "fields": {"orthographic": true, "orthographic_size": 1}}]},
                {"name": "HUD", "transform": {"pos": [100, 0, 0]}},
                {"name": "Challenges", "components": [{"type": "goals.ChallengeManager", "fields": {
                    "hudPanel": {"$obj": "HUD"}, "UICamera": {"$obj": "UICamera"},
                    "m_ChallengePrefabs": [{"$template": "PunchKick"}, {"$template": "TwoKicks"}]}}]}]})"},
        };
    }

    // The scene must be loaded and stepped before the manager's copies are looked up. They follow
    // the order of m_ChallengePrefabs, so the first is PunchKick and the second TwoKicks.
    void SetUp() override {
        GoalTest::SetUp();
        ASSERT_TRUE(sim->load_scene_now("Sequence"));
        sim->step();
        manager = sim->world().find_first<qs::ChallengeManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->m_Challenges.size(), 2u);
        first = manager->m_Challenges[0].get();
        second = manager->m_Challenges[1].get();
        ASSERT_TRUE(first && second);
        hud = sim->world().find("HUD");
        // The base's victims went with the first scene.
        victim = sim->world().create_object("Victim");
        victim->set_position({2, 0.5f, 0});
    }

    // This is the loaded asset itself, not a copy. The controllers count down on it, so tests read
    // the progress of a step here.
    qs::ChallengeObject& step(const char* name) const { return *sim->content()->asset<qs::ChallengeObject>(name); }

    // The first controller is offered an attack with that tag on the victim.
    int offer(const std::string& tagName) { return first->addAttack(*attack(victim, tagName)); }

    // Values are copied out, so a list taken earlier keeps what was on the HUD at that moment.
    struct Shown {
        std::string text;
        eng::Color colour;
        eng::Vec3 position, scale;
    };
    // Messages on the HUD, oldest first.
    std::vector<Shown> shown() const {
        std::vector<Shown> out;
        // Children without a label are skipped. The Winner object is one of them once a win has
        // moved it under the HUD.
        for (const eng::Object* o : hud->children())
            if (const auto* label = o->get<eng::ui::Label>())
                out.push_back({label->text(), label->color(), o->position(), o->local_scale()});
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Shown& s : shown()) out.push_back(s.text);
        return out;
    }

    // Set by SetUp and owned by the simulated world, so the tests only borrow these pointers.
    qs::ChallengeManager* manager = nullptr;
    qs::ChallengeController* first = nullptr;
    qs::ChallengeController* second = nullptr;
    eng::Object* hud = nullptr;
    eng::Object* victim = nullptr;
};

// Exact comparison is enough because the expected channels are all 0 or 1.
void expect_colour(eng::Color got, eng::Color want) {
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.a, want.a);
}

TEST_F(AttackSequence, StepsLoadFullAndTheCopiesKnowTheHud) {
    // The count of attacks left is filled from m_Num when the asset loads; the files do not set
    // it.
    EXPECT_EQ(step("seq/Punches").m_AttacksLeft, 2);
    EXPECT_EQ(step("seq/Kick").m_AttacksLeft, 1);
    // The templates name neither the HUD nor the UI camera, so both references must have been
    // handed over by the manager.
    EXPECT_EQ(first->hudPanel.get(), hud);
    const auto* message = first->object().get<qs::zqMessage>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->hudPanel.get(), hud);
    EXPECT_EQ(message->UICamera.get(), sim->world().find("UICamera")->get<eng::Camera>());
    EXPECT_EQ(message->m_MainCamera.get(), eng::Camera::main());
}

TEST_F(AttackSequence, TwoPunchesThenAKickWin) {
    eng::Object* winner = first->ChallengeWinObject.get();
    ASSERT_NE(winner, nullptr);
    // Jab takes the punch step from 2 to 1 and Cross from 1 to 0, which finishes it and moves
    // m_iComplete to 1. The return value stays 0 until the whole sequence is done.
    EXPECT_EQ(offer("Jab"), 0);
    EXPECT_EQ(offer("Cross"), 0);
    EXPECT_EQ(first->m_iComplete, 1);
    EXPECT_FALSE(winner->active_self());
    EXPECT_EQ(offer("BackKick"), 1);
    EXPECT_TRUE(first->m_bComplete);
    EXPECT_EQ(offer("BackKick"), 1) << "a complete controller stays so";

    // Read after the extra kick, so three messages also prove that a finished controller adds
    // none. The winning attack shows "Winner" in place of "Good".
    const auto messages = shown();
    ASSERT_EQ(texts(), (std::vector<std::string>{"Good", "Good", "Winner"}));
    for (const Shown& s : messages) expect_colour(s.colour, {0, 1, 0, 1});
    // The win moves the object from the controller's copy to the HUD and activates it.
    EXPECT_EQ(winner->parent(), hud);
    EXPECT_TRUE(winner->active_in_hierarchy());
}

TEST_F(AttackSequence, TheManagerCompletesWhenEveryControllerHas) {
    // Each attack goes to both controllers. The two punches are misfits for TwoKicks, which allows
    // mistakes, and the first kick then ends PunchKick while leaving TwoKicks one short.
    auto all = [&](const std::string& t) { manager->addAttack(*attack(victim, t)); };
    all("Jab");
    all("Cross");
    all("BackKick");
    EXPECT_TRUE(first->m_bComplete);
    EXPECT_FALSE(second->m_bComplete) << "one kick of two";
    EXPECT_FALSE(manager->m_bComplete);
    all("SpinKick");
    EXPECT_TRUE(second->m_bComplete);
    EXPECT_TRUE(manager->m_bComplete);
    const size_t messages = shown().size();
    all("Jab");
    EXPECT_EQ(shown().size(), messages) << "a complete manager offers nothing";
}

TEST_F(AttackSequence, AMisfitRestartsUnlessMistakesAreAllowed) {
    offer("Jab");
    // The kick comes while one punch is still due. The punch step is refilled to 2, and the kick
    // itself counts for nothing.
    EXPECT_EQ(offer("BackKick"), 0);
    EXPECT_EQ(step("seq/Punches").m_AttacksLeft, 2);
    EXPECT_EQ(first->m_iComplete, 0);
    auto messages = shown();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "bad");
    expect_colour(messages[1].colour, {1, 0, 0, 1});

    // With mistakes allowed, the kick leaves the punch count at 1, so Cross finishes that step and
    // the next kick wins. The third message is the "Good" of the second Jab.
    first->m_bMistakeAllowed = true;
    offer("Jab");
    offer("SpinKick");
    EXPECT_EQ(step("seq/Punches").m_AttacksLeft, 1);
    EXPECT_EQ(shown().size(), 3u) << "a tolerated misfit shows nothing";
    offer("Cross");
    EXPECT_EQ(offer("SpinKick"), 1);
}

TEST_F(AttackSequence, UnorderedStepsCountInAnyOrder) {
    first->m_bOrdered = false;
    EXPECT_EQ(offer("BackKick"), 0);
    EXPECT_EQ(first->m_iComplete, 1);
    // A second kick fits only a finished step, yet it does not restart anything: had it done so,
    // the two punches below would not be enough to win.
    EXPECT_EQ(offer("SpinKick"), 0) << "the kick step is done";
    EXPECT_EQ(offer("Jab"), 0);
    EXPECT_EQ(offer("Cross"), 1);
    // Steps done out of order show no "Good"; only the win is announced.
    EXPECT_EQ(texts(), std::vector<std::string>{"Winner"});
}

TEST_F(AttackSequence, RepeatsShowHowManyAreLeft) {
    first->m_iNumRepeats = 3;
    std::vector<int> results;
    // Three rounds of three attacks make nine offers, and only the ninth returns 1. The steps must
    // be refilled between rounds, or the second Jab would find no punch left to count.
    for (int round = 0; round < 3; ++round)
        for (const char* t : {"Jab", "Cross", "SpinKick"}) results.push_back(offer(t));
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1}));
    // The attack that ends a round shows the rounds still to go in place of "Good": 3 less 1 gives
    // "2 more times".
    EXPECT_EQ(texts(), (std::vector<std::string>{"Good", "Good", "2 more times", "Good", "Good", "1 more times", "Good",
                                                 "Good", "Winner"}));
}

TEST_F(AttackSequence, ALongPauseRestartsTheSequence) {
    offer("Jab");
    // Sixteen steps make 0.25 s, so one step is 1/64 s.
    sim->steps(16);  // 0.25 s
    offer("Cross");
    EXPECT_EQ(first->m_iComplete, 1);
    // Now 47 steps, about 0.73 s, have passed since Jab but only 31, about 0.48 s, since Cross.
    // The delay therefore runs from the latest attack, not from the first.
    sim->steps(31);
    EXPECT_EQ(first->m_iComplete, 1) << "within the delay";
    sim->steps(1);  // the 0.5 s delay is up
    // The restart comes from time passing alone, with no further attack offered.
    EXPECT_EQ(first->m_iComplete, 0);
    EXPECT_EQ(step("seq/Punches").m_AttacksLeft, 2);

    // The delay runs on game time.
    offer("Jab");
    // At half speed 48 steps are only 24 steps of game time, under the 32 that make up the delay.
    // Jab still counts, so Cross finishes the step; on real time the sequence would have restarted
    // and m_iComplete would be 0.
    sim->clock().set_time_scale(0.5);
    sim->steps(48);  // 0.75 s, 0.375 s of game time
    offer("Cross");
    EXPECT_EQ(first->m_iComplete, 1);
}

TEST_F(AttackSequence, MessagesFloatOverTheVictimOnTheHud) {
    offer("Jab");
    const auto messages = shown();
    ASSERT_EQ(messages.size(), 1u);
    const eng::Camera* main = eng::Camera::main();
    const eng::Camera* ui = sim->world().find("UICamera")->get<eng::Camera>();
    // The victim stands at (2, 0.5, 0). The template's offset adds 0.5 across, and a further 0.15
    // upward is expected, giving (2.5, 0.65, 0). The main camera turns that into a screen point
    // and the UI camera turns it back into a point in front of itself, with the screen depth set
    // to 0.
    const eng::Vec3 screen = main->world_to_screen(eng::Vec3{2, 0.5f, 0} + eng::Vec3{0.5f, 0.15f, 0});
    const eng::Vec3 want = ui->screen_to_world({screen.x, screen.y, 0});
    EXPECT_NEAR(messages[0].position.x, want.x, 1e-4);
    EXPECT_NEAR(messages[0].position.y, want.y, 1e-4);
    EXPECT_NEAR(messages[0].position.z, want.z, 1e-4);
    // The UI camera stands at x = 100, so a message placed by world position alone would be far
    // off.
    EXPECT_GT(std::abs(want.x - 2.5f), 1) << "the UI camera's point, not the world's";
    // The template's scale must survive the move under the HUD.
    EXPECT_EQ(messages[0].scale.x, 2);

    // Without a victim nothing shows, and the attack still counts.
    EXPECT_EQ(first->addAttack(*attack(nullptr, "Cross")), 0);
    // The earlier Jab and this Cross together finish the punch step.
    EXPECT_EQ(first->m_iComplete, 1);
    EXPECT_EQ(shown().size(), 1u);

    // Without a message template nothing shows either.
    first->object().get<qs::zqMessage>()->HUDElementPrefab = {};
    // The win is still reported by the return value, so progress does not depend on a message
    // being shown.
    EXPECT_EQ(offer("BackKick"), 1);
    EXPECT_EQ(shown().size(), 1u);
}

TEST_F(AttackSequence, StepsTakeTheFirstTagAndAControllerWithoutStepsIsDone) {
    qs::ChallengeObject& punches = step("seq/Punches");
    auto tagged = [&](std::vector<const char*> names) {
        auto a = attack(victim, "");
        for (const char* n : names) a->AttackParameters->TagsNew.push_back(tag(n));
        return a;
    };
    // The step is asked directly, with no controller between. It answers -1 for an attack that
    // does not fit, 1 when one counts and more are due, 2 when one finishes the step and 0 when
    // the step was already finished.
    EXPECT_EQ(punches.checkComplete(*tagged({"SpinKick", "Jab"})), -1) << "only the first tag counts";
    EXPECT_EQ(punches.checkComplete(*tagged({})), -1);
    EXPECT_EQ(punches.checkComplete(qs::CombatAttack(nullptr, {}, {})), -1);
    // Jab comes first and fits, so the kick tag behind it does no harm: 2 goes to 1, and the next
    // Cross takes it to 0.
    EXPECT_EQ(punches.checkComplete(*tagged({"Jab", "SpinKick"})), 1);
    EXPECT_EQ(punches.checkComplete(*tagged({"Cross"})), 2);
    EXPECT_EQ(punches.checkComplete(*tagged({"Cross"})), 0);
    // A finished step stays at 0 until it is reset, which refills it from m_Num.
    punches.resetNum();
    EXPECT_EQ(punches.m_AttacksLeft, 2);

    // With no steps left to satisfy, the first attack of any kind wins at once. "Winner" is the
    // only message, since the direct calls above show nothing.
    first->Challenges.clear();
    EXPECT_EQ(offer("SpinKick"), 1);
    EXPECT_EQ(texts(), std::vector<std::string>{"Winner"});
}

}  // namespace

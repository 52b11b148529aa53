/*
 * Tests two probes that look for certain label texts in the scene and log the objects around them
 * at fixed ages. Some tests place a label, let the probe run and note when a header line appears;
 * others call Dump or Info directly to pin down line limits and exact wording, and the last has a
 * state machine add the probe. The counts rely on the word after the log marker, such as anc for
 * the way up from a label and sub for the label and what is under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "remaster/add_component_action.hpp"
#include "remaster/quellstar_level_up_probe.hpp"
#include "remaster/quellstar_mission_probe.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

class LabelProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        eng::SimOptions options;
        options.files["project.json"] = R"({"first_scene":"RewardScreen","layers":["Default"]})";
        options.files["scenes/RewardScreen.json"] = R"({"roots":[]})";
        sim.reset();
        sim = std::make_unique<eng::Sim>(options);
    }

    eng::ui::Label* Label(const char* text, eng::Object* parent, const char* name = "Label") {
        auto* l = sim->world().create_object(name, parent)->add<eng::ui::Label>();
        l->set_text(text);
        return l;
    }

    // Steps `seconds`, noting the unscaled time of each frame that logged `header`.
    std::vector<float> Watch(double seconds, const std::string& header) {
        std::vector<float> at;
        // Counting before and after each step ties a dump to its frame; a frame goes in once,
        // however many matching lines it logs.
        for (int i = 0; i < int(seconds * 64); ++i) {
            const size_t before = remaster_test::CountLines(*sim, header);
            sim->step();
            if (remaster_test::CountLines(*sim, header) > before) at.push_back(sim->clock().unscaled_time());
        }
        return at;
    }

    std::unique_ptr<eng::Sim> sim;
};

TEST_F(LabelProbeTest, LevelUpIsDumpedThreeTimesPerShowing) {
    eng::Object* anchor = sim->world().create_object("Anchor");
    eng::Object* panel = sim->world().create_object("LevelUpPanel", anchor);
    // The spaces, the mixed case and the exclamation mark do not keep the text from matching.
    eng::ui::Label* label = Label("  Level Up!", panel);
    sim->world().create_object("Probes")->add<qs::QuellstarLevelUpProbe>();
    const std::vector<float> at = Watch(10, "[QS-LU] ===== LEVEL UP label");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0, 0.1);
    EXPECT_NEAR(at[1], 2.5, 0.1);
    EXPECT_NEAR(at[2], 6.5, 0.1);
    EXPECT_TRUE(sim->logged("[QS-LU] ===== LEVEL UP label age=2.5 scene="));
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] levelup-anc LevelUpPanel/"), 0u) << "paths start at the root";
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] levelup-anc Anchor/LevelUpPanel active="), 3u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] levelup-anc Anchor active="), 0u)
        << "the walk stops below the Anchor";

    // Hiding the label for a second ends the series. Shown again it starts from age 0, and 3.5 s
    // reach the dumps at 0 and 2.5 but not the one at 6.5.
    label->object().set_active(false);
    Watch(1, "[QS-LU] =====");
    label->object().set_active(true);
    EXPECT_EQ(Watch(3.5, "[QS-LU] ===== LEVEL UP label").size(), 2u) << "a new series: at 0 and 2.5 s";
}

TEST_F(LabelProbeTest, LevelUpDumpKeepsItsCapsAndDescribesEachKindOfComponent) {
    eng::Object* top = sim->world().create_object("A0");
    // Makes a chain of 30 objects above the label, longer than the 25 ancestor lines and the 12
    // reward lines that one dump writes.
    for (int i = 1; i < 30; ++i) top = sim->world().create_object("A" + std::to_string(i), top);
    eng::ui::Label* label = Label("LEVEL UP", top);
    // With the label itself and Kinds below, the subtree has 302 objects, against 221 sub lines
    // expected.
    for (int i = 0; i < 300; ++i) sim->world().create_object("Below" + std::to_string(i), &label->object());
    eng::Object* rewardRow = sim->world().create_object("Reward", top);
    Label("Floor Reward", rewardRow, "RewardLabel");

    eng::Object* kinds = sim->world().create_object("Kinds", &label->object());
    kinds->set_position({1, 2.5f, -3});
    kinds->set_local_scale({2, 2, 1});
    auto* sprite = kinds->add<eng::ui::Sprite>();
    sprite->set_sprite_name("star_gold");
    sprite->set_depth(4);
    auto* tween = kinds->add<eng::ui::AlphaTween>();
    tween->tween_group = 2;
    tween->from = 0;
    tween->to = 1;
    tween->set_enabled(false);

    auto* probe = sim->world().create_object("Probes")->add<qs::QuellstarLevelUpProbe>();
    // No step is taken in this test, so this is the only dump and the counts are those of a single
    // one.
    probe->Dump(*label, 1.5f);
    EXPECT_TRUE(sim->logged("[QS-LU] ===== LEVEL UP label age=1.5 scene="));
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] levelup-anc "), 25u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] reward 'Floor Reward' anc "), 12u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-LU] sub "), 221u);

    // Info is called directly, so the check does not depend on Kinds, the last child, falling
    // within the capped sub lines. Only the end is compared because the path starts with the whole
    // chain from A0. The disabled tween gets OFF after its fields.
    const std::string kindsInfo = qs::QuellstarLevelUpProbe::Info(*kinds);
    EXPECT_TRUE(kindsInfo.ends_with(
        "/A29/Label/Kinds active=True wpos=(1.000, 2.500, -3.000) lscale=(2.00, 2.00, 1.00) "
        "[Sprite:star_gold d=4 c=RGBA(1.000, 1.000, 1.000, 1.000)] [AlphaTween grp=2 from=0 to=1 OFF]"))
        << kindsInfo;
    EXPECT_TRUE(qs::QuellstarLevelUpProbe::Info(label->object())
                    .ends_with(" [Label:'LEVEL UP' d=0 c=RGBA(1.000, 1.000, 1.000, 1.000)]"));
}

TEST_F(LabelProbeTest, ReplayIsDumpedAt0And3And8SecondsForTheWholeRun) {
    eng::Object* root = sim->world().create_object("UI Root");
    eng::Object* window = sim->world().create_object("Window", root);
    // The walk up goes from this label through ReplayButton to Window and stops there, so each of
    // the three dumps names Window once and leaves out UI Root.
    eng::ui::Label* replay = Label("REPLAY", sim->world().create_object("ReplayButton", window));
    sim->world().create_object("Probes")->add<qs::QuellstarMissionProbe>();
    const std::vector<float> at = Watch(10, "[QS-MS] ===== label 'REPLAY'");
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0, 0.1);
    EXPECT_NEAR(at[1], 3, 0.1);
    EXPECT_NEAR(at[2], 8, 0.1);
    // The walk stops after the object whose parent is the root.
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] anc UI Root/Window active="), 3u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] anc UI Root active="), 0u);

    // Unlike the level-up label, this one does not start a new series when it is hidden and shown
    // again.
    replay->object().set_active(false);
    sim->steps(64);
    replay->object().set_active(true);
    EXPECT_TRUE(Watch(10, "[QS-MS] ===== label 'REPLAY'").empty()) << "never a fourth dump";

    // The spaces are cut off and case is ignored when matching, but the log keeps the case, so the
    // label is found and yet no line says NEXT.
    Label(" next ", window, "NextLabel");
    EXPECT_EQ(Watch(1, "[QS-MS] ===== label 'NEXT'").size(), 0u) << "the text is written as trimmed";
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] ===== label 'next' age=0.0s"), 1u)
        << "a new label object is dumped anew";
}

TEST_F(LabelProbeTest, MissionDumpEndsOnARootLabelAndBoundsItsFistLines) {
    eng::ui::Label* lonely = Label("Replay", nullptr, "ReplayRoot");
    // There are 25 objects of each name, so the 41 lines expected have to take in both, whatever
    // their case.
    for (int i = 0; i < 50; ++i) sim->world().create_object(i % 2 ? "FistIcon" : "red_DRAGON");
    sim->world().create_object("fistless")->set_active(false);
    auto* probe = sim->world().create_object("Probes")->add<qs::QuellstarMissionProbe>();
    probe->Dump(*lonely, "Replay", 0);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] anc "), 1u) << "a root is its own top";
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] sub ReplayRoot active="), 1u);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-MS] fist "), 41u);
    EXPECT_TRUE(sim->logged("[QS-MS] fist red_DRAGON active=True"));
    EXPECT_FALSE(sim->logged("[QS-MS] fist fistless"));

    // A widget on its way out reads as nothing: its depth and colour are left out.
    eng::Object* icon = sim->world().create_object("Icon");
    icon->set_position({0.5f, 0, 0});
    auto* sprite = icon->add<eng::ui::Sprite>();
    sprite->set_sprite_name("btn");
    EXPECT_TRUE(qs::QuellstarMissionProbe::Info(*icon).ends_with(
        "Icon active=True wpos=(0.500, 0.000, 0.000) lpos=(0.500, 0.000, 0.000) lscale=(1.00, 1.00, 1.00) "
        "[Sprite:btn d=0 c=RGBA(1.000, 1.000, 1.000, 1.000)]"));
    // No step follows, so the sprite is still attached but already marked for destruction, and
    // even its name reads as empty.
    sim->world().destroy(sprite);
    EXPECT_TRUE(qs::QuellstarMissionProbe::Info(*icon).ends_with("[Sprite:]"));
}

TEST_F(LabelProbeTest, AMachineAddingTheMissionProbeStartsTheDumpsInARewardScene) {
    sim->load_scene_now("RewardScreen");
    eng::Object* root = sim->world().create_object("UI Root");
    Label("REPLAY", sim->world().create_object("Button", root));
    eng::Object* owner = sim->world().create_object("Machine");
    auto* machine = owner->add<eng::fsm::Fsm>();
    machine->name = "Probes";
    // The action knows the probe only by this string, and the component must end up on the object
    // that owns the machine.
    machine->add_action<qs::AddComponent>("Add").component =
        eng::fsm::Param<std::string>(std::string("QuellstarMissionProbe"));
    // Within these four steps the machine has to run its action, and the added probe has to start
    // and find the label.
    sim->steps(4);
    EXPECT_NE(owner->get<qs::QuellstarMissionProbe>(), nullptr);
    EXPECT_TRUE(sim->logged("[QS-MS] ===== label 'REPLAY' age=0.0s scene=RewardScreen ====="));
}

}  // namespace

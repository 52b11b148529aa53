// The HUD's combo announcements: slots filled in turn with localised names, rewards and sounds,
// fly-outs after their time of game time, the slide of the slots, and cinematic mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/records.hpp"
#include "combat/combo.hpp"
#include "core/localization.hpp"
#include "core/singleton.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

namespace {

using qs::HUDComboNotifier;

std::shared_ptr<qs::Combo> combo_named(const std::string& key, int reward) {
    auto d = std::make_shared<qs::catalogue::ComboDefinition>();
    d->fancyNameLocalisationKey = key;
    d->rewardAmount = reward;
    return std::make_shared<qs::Combo>(d, std::vector<qs::InputAttack>{}, nullptr);
}

// Three slots 60 units apart downwards, each with its two labels, a 0.5 s position tween up
// and out and an alpha tween; two clips; the slide a straight line over the 1 s fade delay.
struct ComboNotices : ::testing::Test {
    void SetUp() override {
        register_game_types();
        sim = std::make_unique<eng::Sim>(eng::SimOptions{
            .files = {{"project.json", R"({"first_scene": "Empty"})"},
                      {"scenes/Empty.json", R"({"roots": []})"},
                      {"resources/Localization/English.txt", "C_ONE_TWO = One Two!\nC_SPIN = spin kick\n"}}});
        eng::World& world = sim->world();
        eng::Object* l = world.create_object("Localization");
        auto* loc = static_cast<qs::Localization*>(l->add_component_raw(*eng::type_of<qs::Localization>(), true));
        loc->languages.emplace_back(const_cast<eng::TextAsset*>(sim->content()->resource_text("Localization/English")));
        world.awaken(l);
        world.create_object("Listener")->add<eng::AudioListener>();
        level = world.create_object("Level")->add<qs::LevelManager>();
        for (const char* name : {"first", "further"}) {
            auto* clip = eng::make_asset<eng::AudioClip>();
            clip->name = name;
            clip->length = 60;  // still sounding when the test looks
            clips.push_back(clip);
        }
    }

    // A notifier with the fixture's slots; it starts at the next frame.
    HUDComboNotifier* make_notifier(bool positionTweens = true, bool alphaTweens = true) {
        eng::World& world = sim->world();
        eng::Object* hud = world.create_object("Notifier");
        auto* n = hud->add<HUDComboNotifier>();
        n->scoreFlyingCurve = eng::AnimationCurve::linear(0, 0, 1, 1);
        for (const eng::AudioClip* clip : clips) n->comboAudio.emplace_back(const_cast<eng::AudioClip*>(clip));
        for (int i = 0; i < 3; ++i) {
            eng::Object* slot = world.create_object("Slot" + std::to_string(i), hud);
            slot->set_local_position({10, -60.f * float(i), 0});
            slot->add<eng::ui::Panel>();
            if (positionTweens) {
                auto* t = slot->add<eng::ui::PositionTween>();
                t->from = {10, 0, 0};
                t->to = {10, 80, 0};
                t->duration = 0.5f;
                t->set_enabled(false);
            }
            if (alphaTweens) {
                auto* t = slot->add<eng::ui::AlphaTween>();
                t->to = 0;
                t->duration = 0.5f;
                t->set_enabled(false);
            }
            for (const char* label : {"Label_COMBO_NAME", "Label_REWARD_AMOUNT"})
                world.create_object(label, slot)->add<eng::ui::Label>()->object().set_active(false);
            n->comboNotifiers.emplace_back(slot);
        }
        sim->step();
        return n;
    }

    void announce(HUDComboNotifier* n, const std::string& key, int reward = 200) {
        n->start_routine(n->PushDisplayCombo(combo_named(key, reward)));
    }

    // What the slot shows: its name, then its reward when that is shown.
    static std::string shows(const HUDComboNotifier& n, size_t slot) {
        std::string text;
        for (const char* label : {"Label_COMBO_NAME", "Label_REWARD_AMOUNT"}) {
            const eng::Object* o = n.comboNotifiers.at(slot)->find_child(label);
            if (o->active_self()) text += (text.empty() ? "" : " ") + o->get<eng::ui::Label>()->text();
        }
        return text;
    }

    std::vector<std::string> sounding() {
        std::vector<std::string> names;
        if (auto* source = sim->world().find("Listener")->get<eng::AudioSource>())
            for (const eng::AudioClip* c : source->one_shot_clips()) names.push_back(c->name);
        return names;
    }

    void cinematic(bool on) { qs::Singleton<qs::CinematicMode>::Instance().SetCinematicMode(on, this); }

    std::unique_ptr<eng::Sim> sim;
    qs::LevelManager* level = nullptr;
    std::vector<eng::AudioClip*> clips;
};

TEST_F(ComboNotices, SlotsFillInTurnWithCapitalisedNamesRewardsAndSoundsByHowManyAreShown) {
    HUDComboNotifier* n = make_notifier();
    announce(n, "C_ONE_TWO");
    announce(n, "C_SPIN", 50);
    announce(n, "C_MISSING");
    announce(n, "C_SPIN", 75);  // three slots: back to the first
    sim->step();
    EXPECT_EQ(sounding(), (std::vector<std::string>{"first", "further", "further", "further"}));
    ASSERT_EQ(n->displayCombos.size(), 4u);
    EXPECT_EQ(n->displayCombos[3].notifier.get(), n->comboNotifiers[0].get());
    EXPECT_EQ(shows(*n, 0), "SPIN KICK 75");
    EXPECT_EQ(shows(*n, 1), "SPIN KICK 50");
    EXPECT_EQ(shows(*n, 2), "ERROR: MISSING KEY: \"C_MISSING\" 200");

    // Started in an endless level, a notifier shows the name alone.
    level->SetCurrentLevelType(qs::LevelType::Endless);
    HUDComboNotifier* endless = make_notifier();
    announce(endless, "C_ONE_TWO");
    sim->step();
    EXPECT_EQ(shows(*endless, 0), "ONE TWO!");

    // Announcing with no slots does nothing.
    auto* bare = sim->world().create_object("Bare")->add<HUDComboNotifier>();
    sim->step();
    announce(bare, "C_ONE_TWO");
    EXPECT_TRUE(bare->displayCombos.empty());
}

TEST_F(ComboNotices, DuringCinematicModeAnnouncementsAreSilentAndHidden) {
    HUDComboNotifier* n = make_notifier();
    cinematic(true);
    announce(n, "C_ONE_TWO");
    sim->step();
    EXPECT_TRUE(sounding().empty());
    EXPECT_EQ(n->displayCombos.size(), 1u);
    EXPECT_EQ(shows(*n, 0), "");
    cinematic(false);
    sim->step();
    EXPECT_EQ(shows(*n, 0), "ONE TWO! 200");
}

TEST_F(ComboNotices, AnAnnouncementFliesOutAfterItsGameTimeOnePerFrameWhileTheSlotsSlide) {
    HUDComboNotifier* n = make_notifier();
    announce(n, "C_ONE_TWO");
    announce(n, "C_SPIN");
    sim->steps(64);
    sim->clock().set_time_scale(0);  // paused game time holds them on screen
    sim->steps(20 * 64);
    sim->clock().set_time_scale(1);
    sim->steps(9 * 64 - 1);  // 1/64 s short of 10 game seconds
    ASSERT_EQ(n->displayCombos.size(), 2u);
    EXPECT_FALSE(n->animating);

    sim->step();
    ASSERT_EQ(n->displayCombos.size(), 1u);
    EXPECT_TRUE(n->animating);
    EXPECT_EQ(n->whichFlyingNotifier, 0);
    EXPECT_EQ(n->comboNotifierIndices, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(n->comboNotifiers[0]->get<eng::ui::PositionTween>()->enabled());
    EXPECT_TRUE(n->comboNotifiers[0]->get<eng::ui::AlphaTween>()->enabled());
    sim->step();
    EXPECT_TRUE(n->displayCombos.empty()) << "the second left the frame after the first";
    EXPECT_EQ(n->comboNotifierIndices, (std::vector<int>{1, 2, 0}));

    // The slide runs on real time: at time scale 0 the slots still move. The second leaving
    // took the shift at once, but its fly-out waits behind the first.
    sim->clock().set_time_scale(0);
    sim->steps(31);  // half a second since the first fly-out started
    EXPECT_NEAR(n->comboNotifiers[2]->local_position().y, -30, 1e-3) << "halfway up to the top";
    EXPECT_NEAR(n->comboNotifiers[1]->local_position().y, -60, 1e-3) << "halfway down to the bottom";
    EXPECT_FLOAT_EQ(n->comboNotifiers[1]->local_position().x, 10);
    EXPECT_EQ(n->whichFlyingNotifier, 1) << "the first position tween ended this frame";
    EXPECT_FALSE(n->comboNotifiers[0]->get<eng::ui::PositionTween>()->enabled());
    EXPECT_EQ(shows(*n, 0), "ONE TWO! 200");
    sim->step();
    EXPECT_EQ(shows(*n, 0), "") << "hidden at the next pass";
    sim->steps(64);
    EXPECT_FALSE(n->animating);
    EXPECT_EQ(shows(*n, 1), "");
    // The slide of the second fly-out has ended with the newest slot at the top; the slots stay.
    for (int settle : {0, 1}) {
        SCOPED_TRACE(settle);
        EXPECT_NEAR(n->comboNotifiers[0]->local_position().y, -60, 1e-3);
        EXPECT_NEAR(n->comboNotifiers[1]->local_position().y, -120, 1e-3);
        EXPECT_NEAR(n->comboNotifiers[2]->local_position().y, 0, 1e-3);
        sim->steps(64);
    }
}

TEST_F(ComboNotices, CinematicModeCutsAFlyOutShortAndSlotsWithoutTweensNeverHoldTheQueue) {
    HUDComboNotifier* n = make_notifier();
    auto* position = n->comboNotifiers[0]->get<eng::ui::PositionTween>();
    auto* alpha = n->comboNotifiers[0]->get<eng::ui::AlphaTween>();
    std::vector<std::string> finished;
    position->add_on_finished([&] { finished.push_back("position"); });
    alpha->add_on_finished([&] { finished.push_back("alpha"); });
    announce(n, "C_ONE_TWO");
    n->displayCombos[0].timeout = 0;
    sim->steps(5);
    ASSERT_TRUE(n->animating);
    cinematic(true);
    sim->step();
    EXPECT_EQ(finished, (std::vector<std::string>{"alpha", "position"}));
    EXPECT_FALSE(n->animating);
    EXPECT_FALSE(position->enabled());
    EXPECT_FALSE(alpha->enabled());
    EXPECT_EQ(position->factor(), 0) << "reset after its jump to the end";
    cinematic(false);
    sim->step();
    EXPECT_EQ(shows(*n, 0), "");

    // Without position tweens each fly-out ends as it starts, so two leave on two frames;
    // without alpha tweens the position tween alone carries it.
    for (bool withPosition : {false, true}) {
        SCOPED_TRACE(withPosition ? "no alpha tweens" : "no position tweens");
        HUDComboNotifier* m = make_notifier(withPosition, !withPosition);
        announce(m, "C_ONE_TWO");
        announce(m, "C_SPIN");
        for (auto& d : m->displayCombos) d.timeout = 0;
        sim->step();
        EXPECT_EQ(m->animating, withPosition);
        sim->step();
        EXPECT_TRUE(m->displayCombos.empty());
        EXPECT_EQ(m->whichFlyingNotifier, withPosition ? 0 : 1);
        sim->steps(33);
        EXPECT_EQ(m->whichFlyingNotifier, 1);
        EXPECT_EQ(shows(*m, 0), "");
    }
}

TEST_F(ComboNotices, FramesWithAnnouncementsOnDisplayAllocateNothing) {
    HUDComboNotifier* n = make_notifier();
    announce(n, "C_ONE_TWO");
    announce(n, "C_SPIN");
    n->displayCombos[0].timeout = 0;
    sim->steps(4);  // one flies, the slots slide, the other waits on display
    ASSERT_TRUE(n->animating);
    eng::AllocationCounter frames;
    for (int i = 0; i < 8; ++i) n->on_update();
    EXPECT_EQ(frames.count(), 0u);
}

}  // namespace

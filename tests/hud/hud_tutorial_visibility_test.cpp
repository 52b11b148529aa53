// The tutorial's prompts on the HUD as the tutorial manager's notifications ask for them: arrows
// with their texts, tap hints, and the barricade, gun and pickup hints with their effect and clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/hud_tutorial_visibility.hpp"

namespace {

using Direction = qs::HUDTutorialVisibility::Direction;

eng::SimOptions TutorialHudOptions() {
    register_game_types();
    eng::SimOptions o;
    o.files = {
        {"project.json", R"({"first_scene":"Empty","layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        // The effects carry a child, which goes on the hint layer with them.
        {"templates/TapFx.json", R"({"name":"TapFx","children":[{"name":"Sparks"}]})"},
        {"templates/SlowTapFx.json", R"({"name":"SlowTapFx","children":[{"name":"Sparks"}]})"},
    };
    return o;
}

// A HUD at (10, 20, 0) holding eight arrows, each with a marker below it that the toolkit's
// activation reaches, eight texts, the two tap hints, the pickup hint, and the gun hint inside a
// corner of its own; a listener for the clip; the manager; one frame run, so the HUD has started.
struct TutorialHud : ::testing::Test {
    TutorialHud() : sim(TutorialHudOptions()) {
        eng::World& w = sim.world();
        manager = w.create_object("Tutorial")->add<qs::TutorialManager>();
        w.create_object("Ears")->add<eng::AudioListener>();
        eng::Object* root = w.create_object("HUD");
        root->set_position({10, 20, 0});
        hud = root->add<qs::HUDTutorialVisibility>();
        for (int i = 0; i < 8; ++i) {
            eng::Object* arrow = Child(root, "Arrow_" + std::to_string(i), {float(i), 0, 0});
            Child(arrow, "Marker", {});
            hud->tutorialLabels.push_back(arrow->ref());
            hud->tutorialText.push_back(Child(root, "Text_" + std::to_string(i), {})->ref());
        }
        hud->tapText = {Child(root, "TapHint_Right", {4, -2, 0})->ref(),
                        Child(root, "TapHint_Left", {-4, -2, 0})->ref()};
        eng::Object* corner = Child(root, "Corner", {100, 100, 0});
        hud->gunLabel = Child(corner, "GunHint", {5, 5, 0})->ref();
        hud->pickupLabel = Child(root, "PickupHint", {0, -3, 0})->ref();
        hud->tapFxPrefab = eng::TemplateRef(sim.content()->find_template("TapFx"));
        hud->slowTapFxPrefab = eng::TemplateRef(sim.content()->find_template("SlowTapFx"));
        clip = eng::make_asset<eng::AudioClip>();
        clip->length = 0.5f;
        hud->TutorialAudio = clip;
        sim.step();
    }

    static eng::Object* Child(eng::Object* parent, const std::string& name, eng::Vec3 local) {
        eng::Object* o = parent->world().create_object(name);
        o->set_parent(parent, false);
        o->set_local_position(local);
        return o;
    }
    // Which of the objects show, as 0 and 1 by index.
    static std::string Shown(const std::vector<eng::Ref<eng::Object>>& objects) {
        std::string s;
        for (const auto& o : objects) s += o->active_in_hierarchy() ? '1' : '0';
        return s;
    }
    // Copies of a hint effect under the parent.
    static size_t Effects(const eng::Object* parent, const std::string& name) {
        size_t n = 0;
        for (const eng::Object* c : parent->children()) n += c->name() == name;
        return n;
    }
    bool ClipPlaying() {
        const auto* source = sim.world().find("Ears")->get<eng::AudioSource>();
        return source && source->is_playing();
    }

    eng::Sim sim;
    qs::TutorialManager* manager = nullptr;
    qs::HUDTutorialVisibility* hud = nullptr;
    eng::AudioClip* clip = nullptr;
};

TEST_F(TutorialHud, ASwipeStepShowsItsArrowsWithTheirTextsUntilItFinishes) {
    // Started: everything hidden, markers below the arrows too.
    EXPECT_EQ(Shown(hud->tutorialLabels), "00000000");
    EXPECT_EQ(Shown(hud->tutorialText), "00000000");
    EXPECT_EQ(Shown(hud->tapText), "00");
    EXPECT_FALSE(hud->gunLabel->active_in_hierarchy());
    EXPECT_FALSE(hud->pickupLabel->active_in_hierarchy());

    // An AnyRight step asks for right, up-right and down-right at once.
    for (Direction d : {Direction::Right, Direction::UpRight, Direction::DownRight})
        manager->OnTutorialSwipe.raise(int(d));
    EXPECT_EQ(Shown(hud->tutorialLabels), "10011000");
    EXPECT_EQ(Shown(hud->tutorialText), "10011000");
    EXPECT_TRUE(hud->tutorialLabels[3]->child(0)->active_self()) << "the toolkit shows the arrow's tree";

    manager->OnTutorialFinish.raise();
    EXPECT_EQ(Shown(hud->tutorialLabels), "00000000");
    EXPECT_EQ(Shown(hud->tutorialText), "00000000");
    EXPECT_FALSE(hud->tutorialLabels[3]->child(0)->active_self());

    // Indexes outside the lists show nothing.
    for (int index : {8, 9, -1}) {
        SCOPED_TRACE(index);
        manager->OnTutorialSwipe.raise(index);
        manager->OnTutorialTap.raise(index < 0 ? index : index - 6);
        EXPECT_EQ(Shown(hud->tutorialLabels), "00000000");
        EXPECT_EQ(Shown(hud->tapText), "00");
    }
    // An arrow past the end of a shorter text list shows alone.
    hud->tutorialText.pop_back();
    manager->OnTutorialSwipe.raise(int(Direction::DownLeft));
    EXPECT_EQ(Shown(hud->tutorialLabels), "00000001");
    EXPECT_EQ(Shown(hud->tutorialText), "0000000");

    manager->OnTutorialTap.raise(1);
    EXPECT_EQ(Shown(hud->tapText), "01");
    EXPECT_EQ(hud->tapFx.get(), nullptr) << "a side's tap hint has no effect";
    EXPECT_FALSE(ClipPlaying());
}

TEST_F(TutorialHud, TheBarricadeHintShowsTheRightTapHintWithItsEffectAboveAndPlaysTheClip) {
    manager->OnTutorialBarricade.raise();
    EXPECT_EQ(Shown(hud->tapText), "10");
    eng::Object* fx = hud->tapFx.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name(), "TapFx(Clone)");
    EXPECT_EQ(fx->parent(), hud->tapText[0]->parent());
    const eng::Vec3 p = fx->position(), hint = hud->tapText[0]->position();
    EXPECT_FLOAT_EQ(p.x, hint.x);
    EXPECT_FLOAT_EQ(p.y, hint.y + 0.3f);
    EXPECT_FLOAT_EQ(p.z, hint.z);
    EXPECT_EQ(fx->layer(), 9);
    EXPECT_EQ(fx->child(0)->layer(), 9);
    EXPECT_TRUE(ClipPlaying());

    // Hiding ends the effect with the hint.
    manager->OnTutorialHide.raise();
    EXPECT_EQ(Shown(hud->tapText), "00");
    EXPECT_EQ(hud->tapFx.get(), nullptr);
    EXPECT_TRUE(fx->destroying());
    sim.step();
    EXPECT_EQ(sim.world().find("TapFx(Clone)"), nullptr);
}

TEST_F(TutorialHud, APauseDuringTheGunPromptHidesItAndTheResumeShowsItAgain) {
    manager->OnTutorialGun.raise();
    ASSERT_TRUE(hud->gunLabel->active_in_hierarchy());
    eng::Object* first = hud->tapFx.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "SlowTapFx(Clone)");
    EXPECT_EQ(first->parent(), hud->gunLabel->parent());
    const eng::Vec3 local = first->local_position();
    EXPECT_FLOAT_EQ(local.x, 133.7f);
    EXPECT_FLOAT_EQ(local.y, 315);
    EXPECT_FLOAT_EQ(local.z, 0);
    EXPECT_EQ(first->layer(), 9);

    manager->OnTutorialHide.raise();  // the pause
    EXPECT_FALSE(hud->gunLabel->active_in_hierarchy());
    EXPECT_TRUE(first->destroying());
    sim.step();

    manager->OnTutorialGun.raise();  // the resume sends the prompt again
    EXPECT_TRUE(hud->gunLabel->active_in_hierarchy());
    ASSERT_NE(hud->tapFx.get(), nullptr);
    EXPECT_FALSE(hud->tapFx->destroying());
    sim.step();
    EXPECT_EQ(Effects(hud->gunLabel->parent(), "SlowTapFx(Clone)"), 1u);
}

TEST_F(TutorialHud, AHintAskedForWhileAnEffectShowsReplacesThatEffect) {
    manager->OnTutorialGun.raise();
    eng::Object* gunFx = hud->tapFx.get();
    ASSERT_NE(gunFx, nullptr);

    // The pickup hint's effect, 0.1 below the hint, takes the gun's place.
    manager->OnTutorialPickup.raise();
    EXPECT_TRUE(gunFx->destroying());
    eng::Object* pickupFx = hud->tapFx.get();
    ASSERT_NE(pickupFx, nullptr);
    EXPECT_FALSE(pickupFx->destroying());
    EXPECT_EQ(pickupFx->parent(), hud->pickupLabel->parent());
    const eng::Vec3 p = pickupFx->position(), hint = hud->pickupLabel->position();
    EXPECT_FLOAT_EQ(p.x, hint.x);
    EXPECT_FLOAT_EQ(p.y, hint.y - 0.1f);
    EXPECT_TRUE(hud->pickupLabel->active_in_hierarchy());
    EXPECT_TRUE(hud->gunLabel->active_in_hierarchy()) << "only the effect is replaced";
    sim.step();
    EXPECT_EQ(Effects(hud->gunLabel->parent(), "SlowTapFx(Clone)"), 0u);
    eng::Object* root = &hud->object();
    EXPECT_EQ(Effects(root, "SlowTapFx(Clone)"), 1u);

    // The component takes its effect with it, and hears nothing after.
    sim.world().destroy_now(hud);
    EXPECT_TRUE(pickupFx->destroying());
    sim.step();
    manager->OnTutorialPickup.raise();
    sim.step();
    EXPECT_EQ(Effects(root, "SlowTapFx(Clone)"), 0u);
}

}  // namespace

// The one-off prompts over the tutorial arena: the weapon button's effect and label, and the
// effect beside a pickup, each shown once per profile state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/render/renderers.hpp"
#include "goals/tutorial_effects.hpp"
#include "levels/cinematic_mode.hpp"
#include "profile/customisation_player.hpp"
#include "tests/goals/tutorial_fixture.hpp"

namespace {

// Checks prompts that show themselves when their component is enabled, and stay away once the
// manager's fired flag for them is set. PromptArena builds a small HUD with a gun button and a
// hidden label, and a profile with or without a weapon; the pickup test makes its own objects.
// Each prompt is added to an inactive object and given its fields before that object is switched
// on, and a Step follows before the outcome is read.
std::map<std::string, std::string> PromptFiles() {
    return {{"templates/GunFx.json", R"({"name":"GunFx","components":[{"type":"eng.ParticleSystem"}]})"},
            {"templates/BagFx.json", R"({"name":"BagFx"})"}};
}

struct PromptArena : tutorial_test::TutorialArena {
    explicit PromptArena(bool armed) : TutorialArena(PromptFiles()) {
        // The profile stands before Make runs, and its weapon tag is the only thing that differs
        // between an armed and an unarmed arena.
        auto* profile =
            sim.world().create_object(std::string(qs::CustomisationPlayer::ObjectName))->add<qs::CustomisationPlayer>();
        if (armed) profile->equippedWeapon().weaponTag = "Pistol";
        Make({});
        hud = sim.world().create_object("HUD");
        // The HUD stands off the origin, so an effect placed relative to it by mistake would not
        // match the button's position.
        hud->set_position({100, 50, 0});
        button = sim.world().create_object("Button_Gun", hud);
        button->set_position({640, 360, 0});
        label = sim.world().create_object("Label", button);
        // Hidden at first, so a label found on later was switched on by the prompt.
        label->set_active(false);
    }
    // The button's prompt, enabled once its fields are set, as a scene's would be.
    qs::TutorialButtonEffect* Prompt() {
        button->set_active(false);
        auto* prompt = button->add<qs::TutorialButtonEffect>();
        prompt->prefab = eng::TemplateRef(sim.content()->find_template("GunFx"));
        prompt->label = label->ref();
        prompt->TutorialAudio = arena.Asset<eng::AudioClip>("tutorial/Clip0");
        button->set_active(true);
        return prompt;
    }
    // Live objects of this name anywhere in the tree.
    std::vector<eng::Object*> Live(const std::string& name) const {
        std::vector<eng::Object*> out;
        std::vector<eng::Object*> open = sim.world().roots();
        // Walks the whole tree with a stack, since the button's effect hangs under the HUD and is
        // not a root. An object being destroyed is left out, but its children are still visited.
        while (!open.empty()) {
            eng::Object* o = open.back();
            open.pop_back();
            if (o->name() == name && !o->destroying()) out.push_back(o);
            for (eng::Object* child : o->children()) open.push_back(child);
        }
        return out;
    }
    bool Chiming() const {
        const auto* source = sim.world().find("Ears")->get<eng::AudioSource>();
        return source && source->is_playing();
    }

    eng::Object* hud = nullptr;
    eng::Object* button = nullptr;
    eng::Object* label = nullptr;
};

TEST(TutorialButtonEffect, WithAWeaponItShowsOnceItsEffectAndLabelUntilClicked) {
    PromptArena t(true);
    // Switched on before the prompt is enabled, so the chime is held from the start. The arena's
    // address is passed here and again when the mode is switched off.
    qs::CinematicMode::Instance().SetCinematicMode(true, &t);
    qs::TutorialButtonEffect* prompt = t.Prompt();
    t.Step();
    ASSERT_NE(prompt->newEffect.get(), nullptr);
    eng::Object* fx = prompt->newEffect.get();
    EXPECT_EQ(fx->parent(), t.hud);
    EXPECT_EQ(fx->position(), t.button->position());
    EXPECT_EQ(fx->layer(), 9);
    EXPECT_TRUE(t.manager->weaponButtonTutorialFired);
    EXPECT_TRUE(t.label->active_self());
    EXPECT_FALSE(t.Chiming()) << "held while cinematic mode is on";

    qs::CinematicMode::Instance().SetCinematicMode(false, &t);
    t.Step();
    EXPECT_TRUE(t.Chiming());
    // A second is enough for the clip to run out, and the silence then shows that it was not
    // started again.
    t.RunFor(1);
    EXPECT_FALSE(t.Chiming()) << "once only";

    // The particles stand still while a lesson runs.
    auto* particles = fx->get<eng::ParticleSystem>();
    ASSERT_TRUE(particles->is_playing());
    // A stage in activeTutorialStage is what makes a lesson count as running; setting it back to
    // null lets the particles play again.
    t.manager->activeTutorialStage = tutorial_test::MakeStage(tutorial_test::EventType::Tap, {});
    t.Step();
    EXPECT_FALSE(particles->is_playing());
    EXPECT_FALSE(particles->is_alive()) << "cleared as well";
    t.manager->activeTutorialStage = nullptr;
    t.Step();
    EXPECT_TRUE(particles->is_playing());

    // The click arrives as a message by name, and takes down both the effect and the label.
    t.sim.world().send_message(t.button, "OnClick");
    t.Step();
    EXPECT_TRUE(t.Live("GunFx(Clone)").empty());
    EXPECT_FALSE(t.label->active_self());

    // Shown once per profile state: enabled again it shows nothing, until the manager is cleared.
    t.button->set_active(false);
    t.button->set_active(true);
    t.Step();
    EXPECT_TRUE(t.Live("GunFx(Clone)").empty());
    // Clearing the manager makes the prompt due again, so the next enabling brings back the effect
    // and the label.
    t.manager->Clear();
    t.button->set_active(false);
    t.button->set_active(true);
    t.Step();
    EXPECT_EQ(t.Live("GunFx(Clone)").size(), 1u);
    EXPECT_TRUE(t.label->active_self());
}

TEST(TutorialButtonEffect, WithNoWeaponEquippedItShowsNothing) {
    PromptArena t(false);
    qs::TutorialButtonEffect* prompt = t.Prompt();
    // Switched on by hand first, so the prompt has to hide it and not merely leave it alone.
    t.label->set_active(true);
    t.Step();
    EXPECT_EQ(prompt->newEffect.get(), nullptr);
    EXPECT_TRUE(t.Live("GunFx(Clone)").empty());
    EXPECT_FALSE(t.label->active_self());
    // The flag stays unset, so the one showing is not used up by an unarmed player.
    EXPECT_FALSE(t.manager->weaponButtonTutorialFired);
}

TEST(TutorialEffects, APickupIsPointedOutOnceBesideItsDisplay) {
    PromptArena t(true);
    // Makes a pickup with its display, steps once and returns the display, the object whose life
    // the effect follows.
    const auto bag = [&](eng::Vec3 at) {
        eng::Object* pickup = t.sim.world().create_object("Bag");
        pickup->set_position(at);
        eng::Object* display = t.sim.world().create_object("Display", pickup);
        display->set_active(false);
        auto* effects = display->add<qs::TutorialEffects>();
        effects->effect = eng::TemplateRef(t.sim.content()->find_template("BagFx"));
        effects->TutorialAudio = t.arena.Asset<eng::AudioClip>("tutorial/Clip0");
        display->set_active(true);
        t.Step();
        return display;
    };
    eng::Object* first = bag({2, 0.5f, 1});
    ASSERT_EQ(t.Live("BagFx(Clone)").size(), 1u);
    // Half a unit down the x axis from the pickup, 2 - 0.5 = 1.5, with y and z unchanged.
    EXPECT_EQ(t.Live("BagFx(Clone)")[0]->position(), (eng::Vec3{1.5f, 0.5f, 1}));
    EXPECT_TRUE(t.Chiming());
    EXPECT_TRUE(t.manager->tutorialEffectFired);
    t.manager->Save();
    EXPECT_NE(t.Saved().find("|PickupTutorialFired|True|"), std::string::npos) << t.Saved();

    bag({4, 0, 0});
    // The one effect counted is still the first pickup's; the second added none.
    EXPECT_EQ(t.Live("BagFx(Clone)").size(), 1u) << "once per profile state";

    // Only the display is destroyed, not its pickup. As the second pickup has no effect of its
    // own, none may remain.
    t.sim.world().destroy(first);
    t.Step();
    EXPECT_TRUE(t.Live("BagFx(Clone)").empty()) << "gone with its display";
}

}  // namespace

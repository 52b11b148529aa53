// Effects tables: finding a tag's binding through stacked overrides, timed overrides on the
// scaled clock, playing through another character's player, and fading a character out.
#include <gtest/gtest.h>

#include <memory>

#include "analytics/register.hpp"
#include "combat/combat_effects.hpp"
#include "combat/register.hpp"
#include "core/effects_table.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/audio_cue.hpp"
#include "levels/register.hpp"

namespace {

// Loads the empty scene directly instead of calling start(). The host template is included because
// the audio manager the fixture asks for is a singleton.
std::unique_ptr<eng::Sim> MakeSim() {
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_enemies_types();
    qs::register_levels_types();
    qs::register_analytics_types();
    eng::SimOptions o;
    // The shader list matters to the fade tests: "Missing" is deliberately not declared in it,
    // while the declared names can be found by eng::Shader::find.
    o.files = {
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player"],"layers":["Default"],
            "shaders":[{"name":"Char/Normal","properties":["_Alpha"]},{"name":"Char/Fade","properties":["_Alpha"]},
                       {"name":"Other","properties":[]}]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"templates/Spark.json", R"({"name":"Spark","components":[{"type":"eng.ParticleSystem"}]})"},
    };
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->load_scene_now("Empty");
    return sim;
}

// Gives a character one binding, 'A', for a shared tag. Tests lay further bindings for that tag
// over it and read the letters of the clips now playing to see which binding was used.
class EffectsTables : public ::testing::Test {
protected:
    void SetUp() override {
        sim = MakeSim();
        tag = eng::make_asset<qs::EffectTag>();
        own = Binding(tag, 'A');
        character = MakeCharacter("Fighter", {own});
        table = character->get<qs::EffectsTableComponent>();
        ASSERT_NE(qs::AudioManager::Instance(), nullptr);  // the audio switches' host exists from here on
    }
    // A binding whose cue's one clip is named after the letter.
    qs::EffectBinding* Binding(qs::EffectTag* t, char letter, bool with_cue = true) {
        auto* b = eng::make_asset<qs::EffectBinding>();
        b->Tag = t;
        if (with_cue) {
            auto* cue = eng::make_asset<qs::AudioCue>();
            auto* clip = eng::make_asset<eng::AudioClip>();
            clip->name = std::string(1, letter);
            // Shorter than one frame of 1/64 s, so a sound is over after the next step. PlayNow
            // depends on this to hear only the newest effect.
            clip->length = 0.01f;
            cue->Clips.emplace_back(clip);
            b->Cue = cue;
        }
        return b;
    }
    eng::Object* MakeCharacter(const std::string& name, std::vector<qs::EffectBinding*> bindings) {
        auto* designer = eng::make_asset<qs::EffectsTable>();
        for (auto* b : bindings) designer->Table.emplace_back(b);
        eng::Object* o = sim->world().create_object(name);
        // Held inactive while the component is added and given its table, so that it first becomes
        // active with the table already in place.
        o->set_active(false);
        o->add<qs::EffectsTableComponent>()->Table = designer;
        o->set_active(true);
        return o;
    }
    static qs::EffectsTable* TableOf(std::vector<qs::EffectBinding*> bindings) {
        auto* t = eng::make_asset<qs::EffectsTable>();
        for (auto* b : bindings) t->Table.emplace_back(b);
        return t;
    }
    // The clips the character's sources play now, by name.
    static std::string Playing(const eng::Object& o) {
        std::string out;
        // The letters are joined, so two clips at once would read as "AB"; comparing with a single
        // letter therefore also proves that nothing else plays.
        for (eng::Component* c : o.components())
            if (auto* s = dynamic_cast<eng::AudioSource*>(c); s && s->is_playing() && s->clip) out += s->clip->name;
        return out;
    }
    std::string PlayNow() {
        sim->step();  // earlier sounds end
        table->PlayEffect(tag);
        return Playing(*character);
    }

    std::unique_ptr<eng::Sim> sim;
    qs::EffectTag* tag = nullptr;
    qs::EffectBinding* own = nullptr;
    eng::Object* character = nullptr;
    qs::EffectsTableComponent* table = nullptr;
};

TEST_F(EffectsTables, TheNewestOverrideOfATagWinsUntilItIsRemoved) {
    qs::EffectsTable* b = TableOf({Binding(tag, 'B')});
    qs::EffectsTable* c = TableOf({Binding(tag, 'C')});
    EXPECT_EQ(PlayNow(), "A");
    table->RequestOverride(b);
    EXPECT_EQ(PlayNow(), "B");
    table->RequestOverride(c);
    EXPECT_EQ(PlayNow(), "C");
    // Removing the top override uncovers the one beneath it, not the character's own table.
    // Removing a table that is not in the stack, as happens twice below, changes nothing.
    table->RemoveOverride(c);
    EXPECT_EQ(PlayNow(), "B");
    table->RemoveOverride(TableOf({Binding(tag, 'X')}));  // never added
    EXPECT_EQ(PlayNow(), "B");
    table->RemoveOverride(b);
    EXPECT_EQ(PlayNow(), "A");
    table->RemoveOverride(b);
    EXPECT_EQ(PlayNow(), "A");
}

TEST_F(EffectsTables, AnUnknownTagPlaysAndLogsNothingAndABindingPlaysOnlyWhatItHas) {
    // Both counts are taken before anything plays, so a stray object or log line from the calls
    // below would show.
    const size_t objects = sim->world().object_count();
    const size_t lines = sim->log().size();
    table->PlayEffect(eng::make_asset<qs::EffectTag>());
    table->PlayEffect(nullptr);
    EXPECT_EQ(Playing(*character), "");
    EXPECT_EQ(sim->log().size(), lines);

    table->PlayEffect(tag);  // a cue only
    EXPECT_EQ(Playing(*character), "A");
    EXPECT_EQ(sim->world().object_count(), objects) << "no particles without a template";

    auto* particles_only = Binding(tag, 'P', false);
    particles_only->PFX = eng::TemplateRef(sim->content()->find_template("Spark"));
    // The override's binding replaces the character's own as a whole: it has no cue, and the cue
    // 'A' underneath is not used to fill the gap.
    table->RequestOverride(TableOf({particles_only}));
    // Lets the 'A' from the earlier call end, otherwise the check for silence would still hear it.
    sim->step();
    table->PlayEffect(tag);
    EXPECT_EQ(Playing(*character), "");
    EXPECT_GT(sim->world().object_count(), objects);
}

TEST_F(EffectsTables, TimedOverridesStackAndRunOnTheScaledClock) {
    qs::EffectsTable* b = TableOf({Binding(tag, 'B')});
    for (float scale : {1.0f, 0.5f}) {
        sim->clock().set_time_scale(scale);
        // At scale 0.5 this is 2, so one scaled second takes 128 frames instead of 64 and the same
        // expectations hold for both speeds.
        const double real = 1 / scale;  // real seconds per scaled second
        table->RequestOverrideDuration(b, 2);
        sim->steps(int(64 * real));
        // The same table again, one second later. The two requests end separately, at 2 s and at 3
        // s, so the first expiry may take away just one of them.
        table->RequestOverrideDuration(b, 2);
        // At 2.9 s the first request is over and the second still holds, hence 'B'. The next wait
        // leads to about 3.1 s, when both are gone and 'A' returns, which also leaves a clean
        // table for the next scale.
        sim->steps(int(64 * 1.9 * real));  // 2.9 s after the first request
        EXPECT_EQ(PlayNow(), "B") << scale;
        sim->steps(int(64 * 0.2 * real));
        EXPECT_EQ(PlayNow(), "A") << scale;
    }
}

TEST_F(EffectsTables, LoadEffectTableLaysItsTableOverAnObjectWithoutOne) {
    eng::Object* bare = sim->world().create_object("Bare");
    auto* action = eng::make_asset<qs::LoadEffectTable>();
    action->Table = TableOf({Binding(tag, 'L')});
    action->Duration = 1;
    qs::ActionRoutine run = action->Run(bare->ref());
    // Step returns false when the routine has nothing left to do, so the table must be in place
    // without any frame being stepped.
    EXPECT_FALSE(run.Step()) << "finishes in its first step";
    auto* added = bare->get<qs::EffectsTableComponent>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->internalTable()->FindEffect(tag), action->Table->Table[0].get());
    // Seventy frames are about 1.09 s, just past the duration of 1. The override is gone by then,
    // but the component that was added stays on the object.
    sim->steps(70);
    EXPECT_EQ(added->internalTable()->FindEffect(tag), nullptr);
}

TEST_F(EffectsTables, PlayEffectOnShowsThisCharactersBindingThroughAnotherPlayer) {
    eng::Object* victim = MakeCharacter("Victim", {Binding(tag, 'V')});
    // The tag is looked up in this character's table, giving 'A', and the sound comes from the
    // victim's sources. The victim's own 'V' for the same tag is not consulted.
    table->PlayEffectOn(tag, victim->get<qs::CombatEffects>());
    EXPECT_EQ(Playing(*victim), "A");
    EXPECT_EQ(Playing(*character), "");
}

TEST_F(EffectsTables, AnAnimationEventPlaysItsTag) {
    auto* clip = eng::make_asset<eng::AnimationClip>();
    clip->name = "Punch";
    clip->length = 1;
    eng::AnimationEvent ev;
    ev.time = 0.1f;
    // The event calls the method by this name and passes the tag as its argument.
    ev.fn = "AnimEvent_PlayEffect";
    ev.arg = eng::AssetRef<eng::Asset>(tag);
    clip->events.push_back(ev);
    auto* anim = character->add<eng::Animation>();
    anim->add_clip(clip, "Punch");
    anim->play("Punch");
    int frame = 0;
    // Stops at the first frame with sound, so the count gives the moment of the event: 0.1 s is
    // 6.4 frames, reached in the seventh. The cap ends the loop if the event does not fire.
    while (frame < 20 && Playing(*character).empty()) {
        sim->step();
        ++frame;
    }
    EXPECT_EQ(Playing(*character), "A");
    EXPECT_EQ(frame, 7) << "at 0.1 s of the clip";
}

// ---- fading

TEST(FadeCharacter, FadesAtItsRateSwitchingOnlyReplacedShadersAndRemovesTheCharacter) {
    auto sim = MakeSim();
    auto* params = eng::make_asset<qs::FadeCharacterParameters>();
    params->FadeTime = 2;
    // The undeclared "Missing" must not upset the lookup, and of the two rows for "Char/Normal"
    // the first one wins.
    params->ShaderReplacements = {{"Missing", "Other"}, {"Char/Normal", "Char/Fade"}, {"Char/Normal", "Other"}};
    auto* normal = eng::make_asset<eng::Material>();
    normal->set_shader(eng::Shader::find("Char/Normal"));
    auto* other = eng::make_asset<eng::Material>();
    other->set_shader(eng::Shader::find("Other"));

    eng::Object* character = sim->world().create_object("Character");
    auto* body = character->add<eng::MeshRenderer>();
    body->set_shared_material(normal);
    // A child with its own renderer: its shader has no replacement and stays, but its alpha has to
    // fade along with the body.
    auto* prop = sim->world().create_object("Prop", character)->add<eng::MeshRenderer>();
    prop->set_shared_material(other);
    auto* fade = character->add<qs::FadeCharacterComponent>();
    fade->m_Parameters = params;
    EXPECT_FALSE(fade->enabled()) << "idle until a fade starts";

    fade->StartFadeOut();
    EXPECT_TRUE(fade->enabled());
    EXPECT_EQ(body->material()->shader()->name(), "Char/Fade");
    EXPECT_EQ(normal->shader()->name(), "Char/Normal") << "on the renderer's own copy";
    EXPECT_EQ(prop->material()->shader()->name(), "Other");

    for (float expected : {0.75f, 0.5f, 0.25f, 0.0f}) {
        // Called directly with half a second, so each step takes 0.5 / 2 = 0.25 off the alpha. The
        // fourth step reaches zero with the character still there; the removal comes one step
        // later.
        fade->Step(0.5f);
        EXPECT_FALSE(character->destroying()) << expected;
        EXPECT_FLOAT_EQ(body->material()->get_float("_Alpha"), expected);
        EXPECT_FLOAT_EQ(prop->material()->get_float("_Alpha"), expected);
    }
    fade->Step(0.5f);
    EXPECT_TRUE(character->destroying()) << "the fifth frame";
}

TEST(FadeCharacter, NoFadeTimeRemovesTheCharacterOnTheFirstFrame) {
    auto sim = MakeSim();
    // Zero and negative times both count as no fade: the character goes in the first frame instead
    // of fading at a rate that makes no sense.
    for (float time : {0.0f, -1.0f}) {
        auto* params = eng::make_asset<qs::FadeCharacterParameters>();
        params->FadeTime = time;
        eng::Object* character = sim->world().create_object("Character");
        auto* fade = character->add<qs::FadeCharacterComponent>();
        fade->m_Parameters = params;
        fade->StartFadeOut();
        // Taken before the step, because the raw pointer must not be used once the character is
        // gone.
        eng::Ref<eng::Object> kept = character->ref();
        sim->step();
        EXPECT_EQ(kept.get(), nullptr) << time;
        sim->step();
    }
}

}  // namespace

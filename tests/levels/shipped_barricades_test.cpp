// The shipped barricades as the code expects them: every stage shows a child of the template
// that can play its fall, every reaction has a clip, every barricade flow has a barricade to
// build; the crates take blows look by look with their effects and sounds; the barricade
// cinematics are short and play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/register_types.hpp"
#include "combat/attack_parameters.hpp"
#include "combat/combat_attack.hpp"
#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/barricade.hpp"
#include "levels/level_parameters.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/structural_flow_parameters.hpp"

namespace {

// The animation on the template's child of that name; null when there is no such child or it
// carries none.
const eng::Animation* ShippedChildAnimation(const eng::Template& t, const std::string& child) {
    // The template's graph is read as it is stored, without making an object. The search covers
    // the root's direct children, not deeper ones, and goes on to the next child of the same name
    // when one has no animation.
    const eng::ObjectGraph& graph = t.graph();
    for (size_t index : t.root().children) {
        const eng::ObjectDesc& desc = graph.objects[index];
        if (desc.name != child) continue;
        // The exact type match is what makes the static_cast of the prototype valid; a derived
        // animation type would not be found.
        for (const eng::ComponentDesc& c : desc.components)
            if (c.type == eng::type_of<eng::Animation>()) return static_cast<const eng::Animation*>(c.prototype.get());
    }
    return nullptr;
}

std::unique_ptr<eng::Sim> ShippedBarricadeSim() {
    register_game_types();
    auto sim = std::make_unique<eng::Sim>(eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"});
    // A function that returns a value cannot use ASSERT, so a failure is just recorded here and
    // the tests check the content again before using it.
    EXPECT_NE(sim->content(), nullptr);
    return sim;
}

TEST(ShippedBarricades, EveryStageShowsAnAnimatedChildAndEveryReactionHasAClip) {
    std::unique_ptr<eng::Sim> sim = ShippedBarricadeSim();
    ASSERT_NE(sim->content(), nullptr);
    int barricades = 0;
    for (const std::string& id : sim->content()->asset_ids()) {
        // Asked for as barricade parameters, an asset of another type comes back null and is
        // passed over.
        const auto* parameters = sim->content()->asset<qs::BarricadeParameters>(id);
        if (!parameters) continue;
        ++barricades;
        SCOPED_TRACE(id);
        // ASSERT and not EXPECT, since the prefab is dereferenced for each stage below.
        ASSERT_TRUE(parameters->Prefab);
        EXPECT_FALSE(parameters->Targets.empty());
        for (const qs::BarricadeTargetParameters& target : parameters->Targets) {
            EXPECT_FALSE(target.Stages.empty());
            for (const qs::BarricadeTargetStageParameters& stage : target.Stages) {
                SCOPED_TRACE(stage.VisibleMesh);
                const eng::Animation* animation = ShippedChildAnimation(*parameters->Prefab, stage.VisibleMesh);
                ASSERT_NE(animation, nullptr) << "no animated child of that name";
                EXPECT_TRUE(animation->clip) << "nothing to play when the target falls";
            }
            // A reaction may be left out, and then nothing is checked; one that is there must have
            // a clip.
            for (const qs::BarricadeReactionParameters* reaction :
                 {target.HitReaction.get(), target.StageChangeReaction.get()})
                if (reaction) {
                    EXPECT_TRUE(reaction->Animation) << reaction->path();
                }
        }
    }
    // Without the count, content with no barricades would pass, as the loop would check nothing.
    EXPECT_GE(barricades, 1);
}

// Every barricade flow of the content, with where it was found: named assets, the floors' flow
// lists (a chain's nested steps included) and the stand-alone flows of scenes and templates.
std::vector<std::pair<std::string, const qs::BarricadeFlowParameters*>> ShippedBarricadeFlows(eng::Sim& sim) {
    std::vector<std::pair<std::string, const qs::BarricadeFlowParameters*>> found;
    // Null and flows of other kinds both fail the cast, so the searches below can hand over
    // whatever they come across.
    auto take = [&](const std::string& where, const eng::Asset* asset) {
        if (auto* flow = dynamic_cast<const qs::BarricadeFlowParameters*>(asset)) found.emplace_back(where, flow);
    };
    for (const std::string& id : sim.content()->asset_ids()) {
        take(id, sim.content()->find_asset(id));
        const auto* floor = sim.content()->asset<qs::LevelParameters>(id);
        if (!floor) continue;
        std::vector<const qs::FlowParameters*> flows;
        for (const auto& flow : floor->Flows) flows.push_back(flow.get());
        // The list grows while it is walked, hence the index and not iterators, which push_back
        // could invalidate. Chains are opened when reached: a list of A and a chain of B and C
        // becomes A, chain, B, C, and a chain inside a chain is opened in its turn.
        for (size_t next = 0; next < flows.size(); ++next)
            if (auto* chain = dynamic_cast<const qs::FlowChainParameters*>(flows[next]))
                for (const auto& nested : chain->Flows) flows.push_back(nested.get());
        for (const qs::FlowParameters* flow : flows) take(id + " flow list", flow);
    }
    // Templates are searched through all objects of their graph, so a constructor on a nested
    // child is found as well.
    for (const std::string& id : sim.content()->template_ids())
        for (const eng::ObjectDesc& desc : sim.content()->find_template(id)->graph().objects)
            for (const eng::ComponentDesc& c : desc.components)
                if (c.type == eng::type_of<qs::BarricadeFlowStandaloneConstructor>())
                    take(id + "/" + desc.name,
                         static_cast<const qs::BarricadeFlowStandaloneConstructor*>(c.prototype.get())
                             ->FlowParameters.get());
    eng::World& w = sim.world();
    for (const std::string& scene : sim.content()->scene_names()) {
        // Scenes are built into the world for the search, then walked breadth first: children go
        // to the end of the list, which again grows under the index.
        const std::vector<eng::Object*> roots = sim.content()->build_scene(w, scene);
        std::vector<eng::Object*> objects(roots.begin(), roots.end());
        for (size_t next = 0; next < objects.size(); ++next) {
            for (eng::Object* child : objects[next]->children()) objects.push_back(child);
            if (auto* constructor = objects[next]->get<qs::BarricadeFlowStandaloneConstructor>())
                take(scene + "/" + objects[next]->name(), constructor->FlowParameters.get());
        }
        for (eng::Object* r : roots) w.destroy_now(r);
    }
    return found;
}

TEST(ShippedBarricades, EveryBarricadeFlowNamesParametersWithAPrefab) {
    std::unique_ptr<eng::Sim> sim = ShippedBarricadeSim();
    ASSERT_NE(sim->content(), nullptr);
    for (const auto& [where, flow] : ShippedBarricadeFlows(*sim)) {
        SCOPED_TRACE(where);
        // Without them the flow builds nothing and only completes.
        ASSERT_TRUE(flow->BarricadeParameters);
        EXPECT_TRUE(flow->BarricadeParameters->Prefab) << flow->BarricadeParameters->path();
    }
}

TEST(ShippedBarricades, TheCratesCrackThenBreakWithAnEffectAndASoundEachTime) {
    std::unique_ptr<eng::Sim> sim = ShippedBarricadeSim();
    ASSERT_NE(sim->content(), nullptr);
    // Not started: the boot scene would move on and take the barricade with it.
    const auto* crates = sim->content()->asset<qs::BarricadeParameters>("levels/barricades/Crates");
    ASSERT_NE(crates, nullptr);
    std::shared_ptr<qs::Barricade> barricade = qs::BarricadeFactory().ConstructBarricade(crates, {3, 0, 0});
    ASSERT_NE(barricade, nullptr);
    eng::Object& object = barricade->Bridge->object();
    EXPECT_EQ(object.name(), "Barricade_Crates(Clone)");
    // Joins the names of the active children, so a second look left visible would lengthen the
    // text and fail the comparison.
    auto shown = [&] {
        std::string names;
        for (eng::Object* child : object.children())
            if (child->active_self()) names += child->name();
        return names;
    };
    EXPECT_EQ(shown(), "Crates_Intact");

    auto* attack = eng::make_asset<qs::AttackParameters>();
    // The contact below points at the attack's first strike, so there has to be one; its default
    // values are enough.
    attack->Strikes.push_back({});
    auto sounding = [&](const std::string& clip) {
        for (eng::Component* c : object.components())
            if (auto* source = dynamic_cast<eng::AudioSource*>(c))
                if (source->is_playing() && source->clip && source->clip->name == clip) return true;
        return false;
    };
    struct Blow {
        float damage;
        const char* shown;
        const char* effect;
        const char* sound;
        bool fallen;
    };
    // The damage adds up to 30, 60, 85 and 115. The look stays whole at 30, is cracked at 60 and
    // broken at 85, and the crates fall at 115. A blow that changes the look gives debris and the
    // crack sound; the first and the last leave it as it was and give splinters and the thud, even
    // though the last one fells the crates.
    for (Blow blow : {Blow{30, "Crates_Intact", "CrateSplinters(Clone)", "CratesThud", false},
                      Blow{30, "Crates_Cracked", "CrateDebris(Clone)", "CratesCrack", false},
                      Blow{25, "Crates_Broken", "CrateDebris(Clone)", "CratesCrack", false},
                      Blow{30, "Crates_Broken", "CrateSplinters(Clone)", "CratesThud", true}}) {
        SCOPED_TRACE(blow.shown);
        // Effects from the earlier blow are switched off, so the lookup after this one has to find
        // an effect that this blow showed; the second and third blows share the same kind.
        for (const char* fx : {"CrateSplinters(Clone)", "CrateDebris(Clone)"})
            if (eng::Object* shownFx = sim->world().find(fx)) shownFx->set_active(false);
        // The attack has no attacker, just a target and a damage. The contact is handed to the
        // bridge as a shared pointer, and the flags checked below are read from that same contact
        // once the strike has been received.
        auto combat = std::make_shared<qs::CombatAttack>(attack, eng::Ref<eng::Object>(), object.ref(), blow.damage);
        qs::CombatContactPtr contact = combat->Share(combat->AddContact(object.ref(), &attack->Strikes.front()));
        object.get<qs::BarricadeBridge>()->ReceiveStrike(contact);
        EXPECT_TRUE(contact->Impacted);
        EXPECT_EQ(contact->CausedDeath, blow.fallen);
        EXPECT_EQ(shown(), blow.shown);
        EXPECT_NE(sim->world().find(blow.effect), nullptr) << "the reaction's effect";
        EXPECT_TRUE(sounding(blow.sound)) << "the reaction's sound";
    }
}

TEST(ShippedBarricades, TheBarricadeCinematicsAreShortAndHaveSomethingToPlay) {
    std::unique_ptr<eng::Sim> sim = ShippedBarricadeSim();
    ASSERT_NE(sim->content(), nullptr);
    sim->start();
    for (const char* name : {"cinematics/BarricadeIntro", "cinematics/BarricadeOutro"}) {
        SCOPED_TRACE(name);
        const eng::Template* t = sim->content()->find_template(name);
        ASSERT_NE(t, nullptr);
        eng::Object* copy = eng::instantiate(sim->world(), *t);
        auto* shot = copy->get<qs::PlayCinematicShot>();
        ASSERT_NE(shot, nullptr);
        EXPECT_FALSE(shot->cinematicTracks.empty());
        // The accepted range is above 0 up to and including 2; a longer shot fails.
        EXPECT_GT(shot->LifeTime(), 0);
        EXPECT_LE(shot->LifeTime(), 2);
    }
}

}  // namespace

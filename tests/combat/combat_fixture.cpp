/*
 * Builds the small world the combat tests run in and the things they fight with. make_sim
 * registers the types, lays a test's own files over an in-memory project and loads an empty scene;
 * fighters and targets are then created in its world. A test passes an attack from attack_on to a
 * fighter's controller and steps the sim, while the receiver, action and event log record what
 * comes back. The sim has to come first, because tag() searches the content bound at that moment.
 */
#include "tests/combat/combat_fixture.hpp"

#include "analytics/register.hpp"
#include "combat/player_controller.hpp"
#include "combat/register.hpp"
#include "core/event_distributor.hpp"
#include "core/register.hpp"
#include "enemies/register.hpp"
#include "levels/register.hpp"

namespace combat_test {

void TestReceiver::ReceiveStrike(const qs::CombatContactPtr& contact) {
    received.push_back(contact);
    if (impact) contact->Impacted = true;
    if (impact && apply_damage)
        if (eng::Object* v = contact->Victim().get())
            if (auto* health = v->get<qs::CombatHealth>()) {
                // Life is sampled before the damage, so CausedDeath marks only the hit that kills;
                // a hit on a fighter already dead leaves it unset. The damage is the attack
                // instance's, with any token scaling included.
                const bool alive = !health->IsDead();
                health->TakeDamage(contact->Attack()->Damage);
                if (alive && health->IsDead()) contact->CausedDeath = true;
            }
    // Runs last, so the callback sees Impacted and CausedDeath as this hit left them.
    if (also) also(contact);
}

qs::ActionRoutine ParkAction::Run(qs::CombatContext context) {
    ++runs;
    if (on_run) on_run(context);
    // Nothing follows the yield: the action stays parked here until its owner finishes it, which
    // Finish then records.
    co_yield std::make_shared<qs::WaitForFinish>();
}

// Needs a live sim for the bus to exist. On failure the ASSERT leaves only this function, not the
// calling test. The delegate holds `this`, so the log must not move afterwards.
void EventLog::listen() {
    qs::EventDistributor* bus = qs::EventDistributor::Instance();
    ASSERT_NE(bus, nullptr);
    bus->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { events.push_back(e); }));
}

std::vector<int> EventLog::types() const {
    std::vector<int> out;
    for (const auto& e : events) out.push_back(int(e->type));
    return out;
}

// Runs again with every make_sim, so registering a type twice has to be harmless.
void register_test_types() {
    qs::register_core_types();
    qs::register_combat_types();
    qs::register_enemies_types();
    qs::register_levels_types();
    qs::register_analytics_types();
    eng::register_type<TestReceiver>("combat_test.TestReceiver");
    eng::register_type<TestListener>("combat_test.TestListener");
    eng::register_type<FlagCondition>("combat_test.FlagCondition");
    eng::register_type<ObjectFlagCondition>("combat_test.ObjectFlagCondition");
    eng::register_type<ParkAction>("combat_test.ParkAction");
    eng::register_type<FixedSelector>("combat_test.FixedSelector");
}

// BackKick is a kick without an analytics direction, while SweepKick has one. Each path here needs
// a matching file under assets/ in base_files.
std::string input_category_json() {
    return R"({"type": "combat.InputCategory", "fields": {
      "tagCategories": [
        {"category": "Punch", "tags": [{"$asset": "tags/Jab"}, {"$asset": "tags/Cross"}]},
        {"category": "Kick", "tags": [{"$asset": "tags/BackKick"}, {"$asset": "tags/SweepKick"}]},
        {"category": "Weapon", "tags": [{"$asset": "tags/Swing"}]}
      ],
      "analyticsTagCategories": [
        {"kickDirection": "FloorE", "tags": [{"$asset": "tags/SweepKick"}]}
      ]}})";
}

std::map<std::string, std::string> base_files() {
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player"],"layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"resources/InputCategory.json", input_category_json()},
    };
    for (const char* t : {"Jab", "Cross", "BackKick", "SweepKick", "Swing", "Other"})
        files[std::string("assets/tags/") + t + ".json"] = R"({"type":"combat.AttackTag"})";
    return files;
}

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> extra) {
    register_test_types();
    eng::SimOptions o;
    o.files = base_files();
    // Assignment lets a file from `extra` replace the base file of the same path.
    for (auto& [k, v] : extra) o.files[k] = v;
    auto sim = std::make_unique<eng::Sim>(std::move(o));
    sim->load_scene_now("Empty");
    return sim;
}

Fighter make_fighter(eng::World& world, const std::string& name, FighterSetup setup) {
    Fighter f;
    f.object = world.create_object(name);
    f.object->set_position({setup.x, 0, 0});
    if (setup.player) {
        f.object->set_tag("Player");
        f.object->add<qs::PlayerController>();
    }
    if (setup.multi_target) f.object->add<qs::CharacterTagsComponent>()->AddTag(qs::CharacterTag::Fixed::MultiTarget);
    // Only the controller is added; the components fetched below are expected to come with it. The
    // player parts and character tags go on before it, so they are already present when it is
    // added.
    f.controller = f.object->add<qs::CombatController>();
    f.attacks = f.object->get<qs::CombatAttackComponent>();
    f.health = f.object->get<qs::CombatHealth>();
    f.strikes = f.object->get<qs::CombatStrikeController>();
    f.breakout = f.object->get<qs::CombatBreakoutController>();
    f.reactions = f.object->get<qs::CombatReactionController>();
    // Without a receiver the field stays null, so tests that turn it off must not read it.
    if (setup.receiver) f.receiver = f.object->add<TestReceiver>();
    return f;
}

eng::Object* make_target(eng::World& world, const std::string& name, float x, bool multi_target) {
    eng::Object* o = world.create_object(name);
    o->set_position({x, 0, 0});
    o->add<TestReceiver>();
    if (multi_target) o->add<qs::CharacterTagsComponent>()->AddTag(qs::CharacterTag::Fixed::MultiTarget);
    return o;
}

qs::AttackParameters* make_attack(std::vector<float> strike_times, float duration, float reach) {
    auto* p = eng::make_asset<qs::AttackParameters>();
    // All strikes share one duration and reach; an empty list gives an attack that never strikes.
    for (float t : strike_times) {
        qs::StrikeData s;
        s.Time = t;
        s.Duration = duration;
        s.MaxDistance = reach;
        p->Strikes.push_back(s);
    }
    return p;
}

eng::AnimationClip* make_clip(float length, bool loop) {
    auto* clip = eng::make_asset<eng::AnimationClip>();
    clip->name = "clip";
    clip->length = length;
    clip->wrap = loop ? eng::AnimWrap::Loop : eng::AnimWrap::Once;
    return clip;
}

qs::ReactionParameters* make_reaction(float clip_length, float breakout, bool loop) {
    auto* r = eng::make_asset<qs::ReactionParameters>();
    r->AnimationToPlay = make_clip(clip_length, loop);
    r->BreakoutTime = breakout;
    return r;
}

qs::AttackTag* tag(const std::string& id) {
    // Yields null when no content is bound, that is, before a sim has been made.
    const eng::Content* c = eng::Resources::bound();
    return c ? c->asset<qs::AttackTag>("tags/" + id) : nullptr;
}

qs::CombatAttackPtr attack_on(const Fighter& attacker, qs::AttackParameters* p, eng::Ref<eng::Object> victim,
                              qs::Facing facing) {
    // Each call makes a new attack that nobody has started, so tests can compare attacks by
    // pointer even when they share parameters.
    auto a = std::make_shared<qs::CombatAttack>(p, attacker.ref(), victim);
    a->AttackDirection = facing;
    return a;
}

}  // namespace combat_test

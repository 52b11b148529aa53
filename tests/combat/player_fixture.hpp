#pragma once
// The player for the combat tests: a fighter carrying the player controller, with states made at
// run time, and enemies tagged for the player's target search.
#include <memory>
#include <string>

#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "combat/player_target_selector.hpp"
#include "goals/register.hpp"
#include "profile/register.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace player_test {

using combat_test::kFrame;

struct Player {
    eng::Object* object = nullptr;
    qs::PlayerController* controller = nullptr;
    qs::CombatController* combat = nullptr;
    qs::CombatAttackComponent* attacks = nullptr;
    qs::CombatHealth* health = nullptr;
    qs::PlayerStrikeReceiver* receiver = nullptr;
    qs::PlayerState* normal = nullptr;
    qs::PlayerState* dead = nullptr;
    qs::PlayerTargetSelectorMultitarget& selector() const { return *controller->TargetSelector; }
};

// Project tags the player, its enemies and the main camera use.
inline std::map<std::string, std::string> player_files(std::map<std::string, std::string> extra = {}) {
    extra.emplace("project.json",
                  R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default"]})");
    return extra;
}

inline std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> extra = {}) {
    // The goals' flow steps build on the levels' flow parameters.
    combat_test::register_test_types();
    qs::register_profile_types();
    qs::register_goals_types();
    return combat_test::make_sim(player_files(std::move(extra)));
}

// A player at x facing Right, whose normal and dead states are fresh assets.
inline Player make_player(eng::World& world, float x = 0) {
    Player p;
    p.object = world.create_object("Player");
    p.object->set_tag("Player");
    p.object->set_position({x, 0, 0});
    p.object->set_euler({0, 90, 0});
    p.object->add<qs::CharacterFacing>()->CurrentFacing = qs::Facing::Right;
    p.combat = p.object->add<qs::CombatController>();
    p.controller = p.object->add<qs::PlayerController>();
    p.attacks = p.object->get<qs::CombatAttackComponent>();
    p.health = p.object->get<qs::CombatHealth>();
    p.receiver = p.object->get<qs::PlayerStrikeReceiver>();
    auto* params = eng::make_asset<qs::PlayerParameters>();
    p.normal = eng::make_asset<qs::PlayerState>();
    p.dead = eng::make_asset<qs::PlayerState>();
    params->NormalState = p.normal;
    params->DeadState = p.dead;
    p.controller->PlayerParameters = params;
    return p;
}

// An enemy: a fighter tagged "Enemy" with a recording receiver.
inline combat_test::Fighter make_enemy(eng::World& world, const std::string& name, float x, bool multi = false) {
    combat_test::Fighter f = combat_test::make_fighter(world, name, {.x = x, .multi_target = multi});
    f.object->set_tag("Enemy");
    return f;
}

}  // namespace player_test

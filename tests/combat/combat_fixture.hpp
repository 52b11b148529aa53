#pragma once
// Fighters for the combat tests: a small in-memory content folder (the host template and the
// attack categories), fighters built from their components, recording receivers, listeners,
// conditions and actions, and attack assets made in code.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack_parameters.hpp"
#include "combat/character_tag.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_attack.hpp"
#include "combat/combat_controller.hpp"
#include "combat/combat_health.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/input_category.hpp"
#include "core/action_controller.hpp"
#include "core/gameplay_event.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"

namespace combat_test {

constexpr double kFrame = 1.0 / 64;

void register_test_types();

// The attack tags of the shipped categories, and the categories themselves.
std::string input_category_json();
std::map<std::string, std::string> base_files();

std::unique_ptr<eng::Sim> make_sim(std::map<std::string, std::string> extra = {});

// Strikes: marks contacts impacted (or not), applies the attack's damage to the victim's health
// and records each contact; `also` runs after.
class TestReceiver : public eng::Behaviour, public qs::StrikeReceiver {
public:
    bool impact = true;
    bool apply_damage = true;
    std::vector<qs::CombatContactPtr> received;
    std::function<void(const qs::CombatContactPtr&)> also;

    void ReceiveStrike(const qs::CombatContactPtr& contact) override;
    bool WillImpact(const qs::CombatContactPtr&) override { return impact; }
};

// Both listener kinds, recording attack starts.
class TestListener : public eng::Behaviour, public qs::AttackListener, public qs::AttackTargetListener {
public:
    std::vector<qs::CombatAttackPtr> by_me, windups, on_me;
    void AttackStartedByMe(const qs::CombatAttackPtr& a) override { by_me.push_back(a); }
    void WindupStartedByMe(const qs::CombatAttackPtr& a) override { windups.push_back(a); }
    void AttackStartedOnMe(const qs::CombatAttackPtr& a) override { on_me.push_back(a); }
};

// A combat condition with a set answer that counts its calls.
class FlagCondition : public eng::Asset, public qs::CombatConditionInterface {
public:
    bool value = true;
    int asked = 0;
    bool IsValid(qs::CombatContext) override {
        ++asked;
        return value;
    }
    static void describe(eng::TypeBuilder<FlagCondition>& b) { b.field("value", &FlagCondition::value); }
};

class ObjectFlagCondition : public eng::Asset, public qs::GameObjectConditionInterface {
public:
    bool value = true;
    bool IsValid(qs::GameObjectContext) override { return value; }
};

// A combat action that parks until its owner finishes all actions; records runs and finishes.
class ParkAction : public eng::Asset, public qs::CombatActionInterface {
public:
    int runs = 0;
    std::vector<bool> finishes;  // interrupted, per Finish
    std::function<void(qs::CombatContext)> on_run;
    qs::ActionRoutine Run(qs::CombatContext context) override;
    void Finish(qs::CombatContext, bool interrupted) override { finishes.push_back(interrupted); }
};

// A reaction selector answering whatever it is set to, counting calls.
class FixedSelector : public eng::Asset, public qs::ReactionSelectorInterface {
public:
    qs::ReactionInterface* answer = nullptr;
    int asked = 0;
    qs::ReactionInterface* SelectReaction(const qs::CombatContactPtr&) override {
        ++asked;
        return answer;
    }
};

// Gameplay events as delivered at the end of the frame.
struct EventLog {
    std::vector<qs::GameplayEventPtr> events;
    void listen();
    std::vector<int> types() const;
};

struct Fighter {
    eng::Object* object = nullptr;
    qs::CombatController* controller = nullptr;
    qs::CombatAttackComponent* attacks = nullptr;
    qs::CombatHealth* health = nullptr;
    qs::CombatStrikeController* strikes = nullptr;
    qs::CombatBreakoutController* breakout = nullptr;
    qs::CombatReactionController* reactions = nullptr;
    TestReceiver* receiver = nullptr;
    eng::Ref<eng::Object> ref() const { return object->ref(); }
};

struct FighterSetup {
    float x = 0;
    bool player = false;
    bool receiver = true;
    bool multi_target = false;
};

Fighter make_fighter(eng::World& world, const std::string& name, FighterSetup setup = {});
// A target without combat components, only a receiver.
eng::Object* make_target(eng::World& world, const std::string& name, float x, bool multi_target = false);

// Attack assets made at run time.
qs::AttackParameters* make_attack(std::vector<float> strike_times = {}, float duration = 0, float reach = 1.3f);
qs::ReactionParameters* make_reaction(float clip_length, float breakout, bool loop = false);
eng::AnimationClip* make_clip(float length, bool loop = false);
qs::AttackTag* tag(const std::string& id);  // a tag of the loaded content

qs::CombatAttackPtr attack_on(const Fighter& attacker, qs::AttackParameters* p, eng::Ref<eng::Object> victim,
                              qs::Facing facing = qs::Facing::Right);

}  // namespace combat_test

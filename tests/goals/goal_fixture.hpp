#pragma once
// Challenges in a simulation: a host carrying the level manager and the localisation, the
// shipped attack tags, a test factory ("Punch": Jab, Cross; "Kick": SpinKick, BackKick), test
// victims, and gameplay events of every kind a challenge reads, built directly.
#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/records.hpp"
#include "combat/attack_tag.hpp"
#include "combat/combat_attack.hpp"
#include "core/gameplay_event.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/challenge.hpp"
#include "goals/challenge_factory.hpp"

namespace qs {
class AchievementManager;
class ChallengeMgr;
}  // namespace qs

namespace goal_test {

using Type = qs::GameplayEvent::Type;
using Status = qs::CompleteStatus;

// The files of every goal simulation, with `extra` added or replacing.
std::map<std::string, std::string> files(std::map<std::string, std::string> extra = {});

// A definition for the factory.
struct Definition {
    std::string category = "Combat";
    std::string acceptTypes;
    std::string negateTypes;
    std::string specificTags;
    std::string acceptAttacks;
    std::string negateAttacks;
    int successesRequired = 1;
    int timeLimit = 0;
};
qs::catalogue::ChallengeItem item(const Definition& d);

// How often each callback of a challenge ran; each call must hand over the challenge itself.
struct Calls {
    int complete = 0, partial = 0, miss = 0;
    void watch(const std::shared_ptr<qs::Challenge>& challenge);
};

class GoalTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Files a test adds to the simulation's.
    virtual std::map<std::string, std::string> extra_files() const { return {}; }

    // Victims: enemies whose parameters assets are "Ghoul_Brawler" and "Thug", a victim
    // without an enemy controller, a barricade, and a barrel thrower with sockets and a
    // projectile bridge, and one without the bridge.
    eng::Object* ghoul = nullptr;
    eng::Object* thug = nullptr;
    eng::Object* plain = nullptr;
    eng::Object* barricade = nullptr;
    eng::Object* barrel = nullptr;
    eng::Object* bridgeless = nullptr;

    qs::AttackTag* tag(const std::string& name) const;  // a shipped attack tag
    qs::ChallengeFactory& factory() const;
    std::shared_ptr<qs::Challenge> build(const Definition& d) const { return factory().CreateChallenge(item(d)); }

    // The player's attack with one tag (none: no tags) and one contact on the victim.
    qs::CombatAttackPtr attack(eng::Object* victim, const std::string& tagName = "Jab", bool impacted = true) const;
    // Attack, Kill, Evade or SkillEvade carrying a contact.
    static qs::GameplayEvent contact(Type type, const qs::CombatAttackPtr& a);
    qs::GameplayEvent hit(eng::Object* victim, const std::string& tagName = "Jab", Type type = Type::Attack) const {
        return contact(type, attack(victim, tagName));
    }
    qs::GameplayEvent kill(eng::Object* victim = nullptr, const std::string& tagName = "Jab") const {
        return hit(victim ? victim : plain, tagName, Type::Kill);
    }
    static qs::GameplayEvent event(Type type, std::any info = {}, int secondarySuccesses = 0) {
        return qs::GameplayEvent(type, std::move(info), secondarySuccesses);
    }
    static qs::GameplayEvent purchase(qs::GameplayEvent::PurchasedThing thing, Type type = Type::Purchase,
                                      int secondary = 0) {
        return event(type, thing, secondary);
    }
    static qs::GameplayEvent collect(int n) { return event(Type::Collect, {}, n); }
    static qs::GameplayEvent score(float gain) { return event(Type::AddScore, gain); }

    // Frames of 1/64 s of game time, ticking the challenge after each.
    void run(qs::Challenge& challenge, double seconds);

    std::unique_ptr<eng::Sim> sim;
};

// The challenge and achievement managers on the host, built by the test factory from a
// catalogue that the test puts in the scene. Used challenges A to F need 5 successes each: kills
// but for E, weapon purchases; C resets at the end of a level. The catalogue lists the unused U
// first, then B before A, so the list's order is not the catalogue's. Achievements:
// ACH_COMBO (Attack and Kill, 200, negated by HitInterrupt), ACH_COINS (1000 coins) and
// ACH_ZERO (Kill, 0 required).
class GoalSetTest : public GoalTest {
protected:
    std::map<std::string, std::string> extra_files() const override;
    // Rows added to the catalogue's challenge and achievement tables.
    virtual std::string extra_challenge_rows() const { return {}; }
    virtual std::string extra_achievement_rows() const { return {}; }

    // Stores the saved texts, puts the catalogue in the scene and steps until both managers
    // have built.
    void Boot(const std::map<std::string, std::string>& saved = {});
    qs::ChallengeMgr& challenges() const;
    qs::AchievementManager& achievements() const;
    std::shared_ptr<qs::Challenge> listed(const std::string& reference) const;
    // The references in the set's slots, "" for an empty one.
    std::vector<std::string> slots() const;
    // Sends the event through the bus and steps the frame that delivers it.
    void send(const qs::GameplayEvent& e);
};

}  // namespace goal_test

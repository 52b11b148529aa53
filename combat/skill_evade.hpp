#pragma once
// One skill-evade window, opened by an enemy attack on one of its strikes: an evade started
// while it is open turns the strike's miss into a skill evade.
//
// A window is owned by its subscriptions. Each handler keeps the window alive for the length of
// its own call, so Cleanup from inside an event is safe; once Cleanup has removed them nothing
// holds it any more.
#include <memory>
#include <vector>

#include "combat/combat_attack.hpp"
#include "engine/core/delegate.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace qs {

class CombatAttackComponent;
class CombatStrikeController;
class EvadeController;

class SkillEvade : public std::enable_shared_from_this<SkillEvade> {
public:
    enum class WindowStatus { None = 0, Open = 1, Closed = 2 };
    using AttackerCallback = eng::Delegate<void(eng::Ref<eng::Object>)>;

    // Callbacks doing nothing and no lists.
    SkillEvade() = default;
    // Absent components are not listed. Nothing is subscribed.
    SkillEvade(AttackerCallback success, AttackerCallback miss, CombatStrikeController* strikes,
               CombatAttackComponent* attacks, EvadeController* evades);

    AttackerCallback SkillEvadeSuccess;
    AttackerCallback AttackMiss;
    WindowStatus windowStatus = WindowStatus::None;
    bool PlayerHasEvadedInsideWindow = false;
    std::vector<eng::Ref<CombatStrikeController>> strikeController;
    std::vector<eng::Ref<CombatAttackComponent>> attackComponent;
    std::vector<eng::Ref<EvadeController>> evadeController;

    void OpenWindow() { windowStatus = WindowStatus::Open; }
    void CloseWindow() { windowStatus = WindowStatus::Closed; }
    void OnPlayerEvaded();
    void OnStrikeImpacted(CombatContactPtr contact);
    // Every missed contact of the attack: a skill evade when the player evaded in the window,
    // else a plain miss; the window stays open for the attack's further strikes.
    void OnStrikeMissed(CombatContactPtr contact);
    void OnAttackCancelled(CombatAttackPtr attack);
    // Callbacks do nothing afterwards; every subscription is removed.
    void Cleanup();

    // Subscriptions sharing ownership of this window, for the one who opens it.
    eng::Event<>::Handler PlayerEvadedHandler();
    eng::Event<CombatContactPtr>::Handler StrikeImpactedHandler();
    eng::Event<CombatContactPtr>::Handler StrikeMissedHandler();
    eng::Event<CombatAttackPtr>::Handler AttackCancelledHandler();

    // The opening of a window on an enemy attack: the attacker's strike controller and attack
    // component and the player's evade controller (each added when missing), the window's
    // callbacks those of the evade controller, subscribed to all three, then opened.
    static std::shared_ptr<SkillEvade> OpenOn(eng::Object& attacker, eng::Object& player);

private:
    enum Slot { kEvaded = 1, kImpacted, kMissed, kCancelled };
    eng::DelegateKey Key(Slot slot) const;
};
using SkillEvadePtr = std::shared_ptr<SkillEvade>;

}  // namespace qs

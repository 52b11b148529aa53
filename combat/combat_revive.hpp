#pragma once
// Brings the player back after a revive: the killing blow's reaction is played again as a fresh
// reaction, and once its clip has run the fight is handed back (cinematic mode off, the player's
// state reset, enemies free to attack at once).
#include "combat/combat_attack.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ActionController;
class CombatAnimation;
class CombatBreakoutController;
class CombatReactionController;
class CombatStrikeController;
class PlayerController;
class PlayerStrikeReceiver;
class ReactionParameters;

class CombatReviveComponent : public eng::Behaviour {
public:
    eng::Ref<CombatAnimation> m_CombatAnimation;
    eng::Ref<CombatBreakoutController> m_BreakoutController;
    eng::Ref<ActionController> m_ActionController;
    eng::Ref<CombatReactionController> m_ReactionController;
    eng::Ref<CombatStrikeController> m_StrikeController;
    eng::Ref<PlayerController> m_PlayerController;
    eng::Ref<PlayerStrikeReceiver> m_StrikeReciever;
    CombatContactPtr lastAttack;                 // the killing blow, or none
    ReactionParameters* lastReaction = nullptr;  // chosen for it; survives the clearing of lastAttack

    // Records the first strike handled while the player is dead, and the dead state's reaction.
    void OnStrikeImpacted(CombatContactPtr contact);
    // Replays the recorded reaction when both it and its blow are known; the hand-back follows
    // after its clip, or at the next timer phase when nothing is to be replayed.
    void OnRevive(PlayerController* player);
    void CancelCinematicMode();

    void on_create() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<CombatReviveComponent>& b);
};

}  // namespace qs

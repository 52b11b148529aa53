/*
 * Remembers the first blow that lands on a dead player and plays a reaction to it when the player
 * is revived. OnStrikeImpacted stores the contact and the chosen reaction, OnRevive plays them and
 * starts a timer, and CancelCinematicMode hands control back and clears the contact. The stored
 * contact doubles as the latch that blocks later blows.
 */
#include "combat/combat_revive.hpp"

#include "combat/combat_animation.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/combat_strikes.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "core/action_controller.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/types/types.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"

namespace qs {

namespace {
using ContactHandler = eng::Event<CombatContactPtr>::Handler;
using PlayerHandler = eng::Event<PlayerController*>::Handler;
}  // namespace

void CombatReviveComponent::on_create() {
    eng::Object& o = object();
    m_CombatAnimation = eng::Ref<CombatAnimation>(RVExtensions::GetOrCreateComponent<CombatAnimation>(o));
    m_BreakoutController =
        eng::Ref<CombatBreakoutController>(RVExtensions::GetOrCreateComponent<CombatBreakoutController>(o));
    m_ActionController = eng::Ref<ActionController>(RVExtensions::GetOrCreateComponent<ActionController>(o));
    m_ReactionController =
        eng::Ref<CombatReactionController>(RVExtensions::GetOrCreateComponent<CombatReactionController>(o));
    m_StrikeController =
        eng::Ref<CombatStrikeController>(RVExtensions::GetOrCreateComponent<CombatStrikeController>(o));
    // Only looked up, not created. Without a PlayerController there is no revive event to follow,
    // and strikes are ignored.
    m_PlayerController = eng::Ref<PlayerController>(o.get<PlayerController>());
    m_StrikeReciever = eng::Ref<PlayerStrikeReceiver>(RVExtensions::GetOrCreateComponent<PlayerStrikeReceiver>(o));
    if (PlayerStrikeReceiver* r = m_StrikeReciever.get())
        r->StrikeRecieved.add(ContactHandler::bind(this, &CombatReviveComponent::OnStrikeImpacted));
    if (PlayerController* p = m_PlayerController.get())
        p->PlayerRevived.add(PlayerHandler::bind(this, &CombatReviveComponent::OnRevive));
}

void CombatReviveComponent::on_destroy() {
    // The handler is built from the same object and method as in on_create, to name the
    // subscription being removed.
    if (PlayerStrikeReceiver* r = m_StrikeReciever.get())
        r->StrikeRecieved.remove(ContactHandler::bind(this, &CombatReviveComponent::OnStrikeImpacted));
    if (PlayerController* p = m_PlayerController.get())
        p->PlayerRevived.remove(PlayerHandler::bind(this, &CombatReviveComponent::OnRevive));
}

void CombatReviveComponent::OnStrikeImpacted(CombatContactPtr contact) {
    PlayerController* player = m_PlayerController.get();
    // Blows after the first are ignored until CancelCinematicMode clears lastAttack.
    if (!player || lastAttack) return;
    const PlayerState* dead = player->DeadState();
    if (!dead || !player->IsInState(dead)) return;
    lastAttack = contact;
    const PlayerState* current = player->GetPlayerState();
    ReactionSelectorInterface* selector = current ? current->GetReactionSelector() : nullptr;
    // The cast gives null when the selector answers none or another kind of reaction. The contact
    // is still kept, and OnRevive then skips the animation.
    lastReaction = selector ? dynamic_cast<ReactionParameters*>(selector->SelectReaction(contact)) : nullptr;
}

void CombatReviveComponent::OnRevive(PlayerController*) {
    // A reaction kept from an earlier death has no blow to play on once that blow was cleared.
    if (lastReaction && lastAttack) {
        lastReaction->Play(lastAttack);
        const eng::AnimationClip* clip = lastReaction->AnimationToPlay.get();
        // Waits for one length of the clip, so a 1.5 s reaction delays the return of control by
        // 1.5 s. Without a clip the delay is 0.
        invoke("CancelCinematicMode", clip ? clip->length : 0.0f);
        return;
    }
    invoke("CancelCinematicMode", 0);
}

// Leaves cinematic mode, resets the player's state, then sets the enemies attacking again when a
// coordinator exists.
void CombatReviveComponent::CancelCinematicMode() {
    Singleton<CinematicMode>::Instance().SetCinematicMode(false, LevelManager::InstanceIfExists());
    if (PlayerController* p = m_PlayerController.get()) p->ResetState();
    if (AICoordinator* ai = AICoordinator::Instance()) ai->KickStartAttacking();
    // Allows the next death to record a new blow.
    lastAttack.reset();
}

void CombatReviveComponent::describe(eng::TypeBuilder<CombatReviveComponent>& b) {
    b.method("CancelCinematicMode", &CombatReviveComponent::CancelCinematicMode);
}

}  // namespace qs

/*
 * Describes the fields of the player's state and parameter assets to the type system, and finds
 * the override that applies to a given state. An override is itself a PlayerState that also points
 * to the state it stands in for, and GetState searches the list by that pointer.
 */
#include "combat/player_state.hpp"

#include "combat/overriden_player_states.hpp"
#include "engine/types/types.hpp"

namespace qs {

void PlayerState::describe(eng::TypeBuilder<PlayerState>& b) {
    b.field("SwipeAttacks", &PlayerState::SwipeAttacks)
        .field("TapAttacks", &PlayerState::TapAttacks)
        .field("CircleAttack", &PlayerState::CircleAttack)
        .field("HoldAttacks", &PlayerState::HoldAttacks)
        .field("ReactionSelector", &PlayerState::ReactionSelector);
}

void PlayerParameters::describe(eng::TypeBuilder<PlayerParameters>& b) {
    b.field("NormalState", &PlayerParameters::NormalState)
        .field("DeadState", &PlayerParameters::DeadState)
        .field("MaxTargetDistance", &PlayerParameters::MaxTargetDistance);
}

void OverridenPlayerState::describe(eng::TypeBuilder<OverridenPlayerState>& b) {
    // Naming the base ties in the selector fields described for PlayerState, so only the added
    // ones are listed here.
    b.base<PlayerState>()
        .field("OriginalState", &OverridenPlayerState::OriginalState)
        .field("OverrideSwipeAttacks", &OverridenPlayerState::OverrideSwipeAttacks)
        .field("OverrideTapAttacks", &OverridenPlayerState::OverrideTapAttacks)
        .field("OverrideCircleAttacks", &OverridenPlayerState::OverrideCircleAttacks)
        .field("OverrideHoldAttacks", &OverridenPlayerState::OverrideHoldAttacks);
}

void OverridenPlayerStateObject::describe(eng::TypeBuilder<OverridenPlayerStateObject>& b) {
    b.field("overrideState", &OverridenPlayerStateObject::overrideState);
}

// Matches by the identity of the asset, not by its contents, so an equal copy of a state is not
// found. Entries without an override state are skipped, the first match wins if two entries name
// the same original, and null means that no override applies.
OverridenPlayerState* OverridenPlayerStates::GetState(const PlayerState* current) const {
    for (const OverridenPlayerStateObject& entry : overridenStates)
        if (OverridenPlayerState* s = entry.OverrideState(); s && s->OriginalState.get() == current) return s;
    return nullptr;
}

void OverridenPlayerStates::describe(eng::TypeBuilder<OverridenPlayerStates>& b) {
    b.field("overridenStates", &OverridenPlayerStates::overridenStates);
}

}  // namespace qs

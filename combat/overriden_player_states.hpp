#pragma once
// A picked-up weapon's replacement of the player's attacks: an overriding state answers with its
// own selectors where its flags say so and with its original state's elsewhere.
#include <vector>

#include "combat/player_state.hpp"

namespace qs {

class OverridenPlayerState : public PlayerState {
public:
    eng::AssetRef<PlayerState> OriginalState;
    bool OverrideSwipeAttacks = false;
    bool OverrideTapAttacks = false;
    bool OverrideCircleAttacks = false;
    bool OverrideHoldAttacks = false;

    AttackSelectorInterface* GetSwipeAttacks() const override {
        return OverrideSwipeAttacks ? AsSelector(SwipeAttacks) : Original(&PlayerState::GetSwipeAttacks);
    }
    AttackSelectorInterface* GetTapAttacks() const override {
        return OverrideTapAttacks ? AsSelector(TapAttacks) : Original(&PlayerState::GetTapAttacks);
    }
    AttackSelectorInterface* GetCircleAttacks() const override {
        return OverrideCircleAttacks ? AsSelector(CircleAttack) : Original(&PlayerState::GetCircleAttacks);
    }
    AttackSelectorInterface* GetHoldAttacks() const override {
        return OverrideHoldAttacks ? AsSelector(HoldAttacks) : Original(&PlayerState::GetHoldAttacks);
    }

    static void describe(eng::TypeBuilder<OverridenPlayerState>& b);

private:
    AttackSelectorInterface* Original(AttackSelectorInterface* (PlayerState::*get)() const) const {
        return OriginalState.get() ? (OriginalState.get()->*get)() : nullptr;
    }
};

struct OverridenPlayerStateObject {
    eng::AssetRef<eng::Asset> overrideState;
    // None when absent or not an overriding state.
    OverridenPlayerState* OverrideState() const { return dynamic_cast<OverridenPlayerState*>(overrideState.get()); }

    static void describe(eng::TypeBuilder<OverridenPlayerStateObject>& b);
};

class OverridenPlayerStates : public eng::Asset {
public:
    std::vector<OverridenPlayerStateObject> overridenStates;

    // The override of the first entry whose original is that state (identity), or none.
    OverridenPlayerState* GetState(const PlayerState* current) const;

    static void describe(eng::TypeBuilder<OverridenPlayerStates>& b);
};

}  // namespace qs
